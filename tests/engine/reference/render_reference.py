#!/usr/bin/env python3
# Renders the scenario of ReferenceRenderTest.cpp through the Python model of the engine and
# prints the values that the test expects: a 64-bit FNV-1a checksum over the bits of every
# output sample for each of the four segments, and the published values at the end.
#
#   python3 tests/engine/reference/render_reference.py
#
# The scenario is defined twice, here and in the test; keep the two in step.
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from engine_model import Engine, F

RATE = 8000.0
BPM = 120.0
START_BEAT = -1.0
TOTAL = 40000
SEGMENT_STARTS = [0, 12000, 24000, 32000]
BLOCK_SIZES = [256, 100, 512, 7, 300, 1, 64]


def lane(on, fx, cond, sides, rot, spin, amt, tone, length):
    return {'on': on, 'fx': fx, 'cond': cond, 'sides': sides, 'rot': F(rot), 'spin': F(spin),
            'amt': F(amt), 'tone': F(tone), 'len': F(length)}


def patch(lanes, bpt, svang, kaos, makro, linjar, loop, dejavu, fyll, phrase, kspar, pump, mix, gain):
    return {'lanes': lanes, 'beatsPerTurn': bpt, 'svang': F(svang), 'kaos': F(kaos), 'makro': F(makro),
            'linjar': linjar, 'loopTurns': loop, 'dejavu': F(dejavu), 'fyll': fyll, 'phraseBars': phrase,
            'kspar': kspar, 'pump': F(pump), 'mix': F(mix), 'outGain': F(gain)}


PATCHES = [
    patch([lane(True, 0, 0, 4, 0.1, 0.25, 0.9, 0.6, 0.5),
           lane(True, 4, 1, 3, 0.0, -0.5, 0.7, 0.3, 0.8),
           lane(True, 2, 9, 5, 0.05, 0.0, 1.0, 0.375, 0.6),
           lane(True, 6, 8, 7, 0.3, 1.0, 0.8, 0.7, 1.0)],
          4.0, 0.3, 0.6, 0.8, False, 2, 0.7, False, 2, True, 0.5, 0.9, 1.2),
    patch([lane(True, 1, 0, 16, 0.0, 0.0, 0.6, 0.4, 0.3),
           lane(True, 3, 9, 8, 0.0, 0.0, 1.0, 1.0, 0.9),
           lane(True, 7, 7, 16, 0.0, 0.0, 0.8, 0.1, 0.7),
           lane(True, 8, 2, 2, 0.5, -1.0, 0.9, 0.5, 1.0)],
          2.0, 0.0, 0.2, 0.4, True, 4, 1.0, False, 0, False, 0.0, 1.0, 0.8),
    patch([lane(False, 1, 0, 16, 0.0, 0.0, 0.6, 0.4, 0.3),
           lane(True, 5, 0, 6, 0.2, 0.5, 1.0, 0.2, 0.5),
           lane(True, 2, 3, 16, 0.0, 0.0, 0.8, 0.9, 0.7),
           lane(True, 8, 0, 1, 0.75, -0.25, 1.0, 1.0, 1.0)],
          8.0, 1.0, 0.0, 1.0, False, 0, 0.5, True, 4, True, 1.0, 0.7, 2.0),
    patch([lane(True, 3, 0, 4, 0.1, 0.25, 0.9, 0.6, 0.5),
           lane(True, 0, 1, 3, 0.0, -0.5, 0.7, 0.3, 0.8),
           lane(True, 6, 9, 5, 0.05, 0.0, 1.0, 0.375, 0.6),
           lane(True, 4, 8, 7, 0.3, 1.0, 0.8, 0.7, 1.0)],
          16.0, 0.3, 1.0, 0.8, True, 2, 0.7, False, 2, False, 0.2, 0.9, 1.2),
]

# (absolute sample, note, velocity, on)
EVENTS = [
    (600, 48, 0.9, True),
    (2000, 37, 1.0, True), (5000, 200, 1.0, True), (5000, -3, 1.0, True), (6000, 37, 0.0, False),
    (7000, 39, 1.0, True), (9000, 39, 0.0, False),
    (9500, 36, 1.0, True), (11000, 38, 1.0, True), (11800, 38, 0.0, False), (12500, 36, 0.0, False),
    (13000, 41, 1.0, True), (15000, 49, 0.3, True), (15000, 51, 0.7, True), (17000, 41, 0.0, False),
    (19000, 40, 1.0, True), (21000, 40, 0.0, False),
    (22000, 60, 1.0, True), (22001, 67, 1.0, True),
    (26000, 50, 0.0, True),
    (30000, 36, 1.0, True), (33000, 36, 0.0, False),
    (35000, 38, 1.0, True), (36500, 38, 0.0, False),
    (38000, 48, 1.0, True), (38000, 48, 0.0, False),
]


def source(n_from, n_to, noise):
    left, right = [], []
    for i in range(n_from, n_to):
        noise = (noise * 1664525 + 1013904223) & 0xFFFFFFFF
        white = F(F((noise >> 8) / 8388608.0) - 1.0)
        ph = i % 4000
        env = F(1.0 - F(F(ph) / 1200.0)) if ph < 1200 else 0.0
        sq = F(0.8) if (ph // 73) % 2 == 0 else F(-0.8)
        left.append(F(F(env * sq) + F(F(0.1) * white)))
        right.append(F(F(env * sq) - F(F(0.1) * white)))
    return left, right, noise


def fnv(h, x):
    import struct
    bits = struct.unpack('<I', struct.pack('<f', x))[0]
    return ((h ^ bits) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF


def main():
    eng = Engine()
    eng.prepare(RATE)
    bps = BPM / 60.0 / RATE
    pos, blk, noise = 0, 0, 22222
    sums = [0xCBF29CE484222325] * 4
    while pos < TOTAL:
        n = min(BLOCK_SIZES[blk % len(BLOCK_SIZES)], TOTAL - pos)
        seg = max(j for j, s in enumerate(SEGMENT_STARTS) if s <= pos)
        ev = [{'offset': a - pos, 'note': note, 'velocity': F(v), 'on': on}
              for (a, note, v, on) in EVENTS if pos <= a < pos + n]
        left, right, noise = source(pos, pos + n, noise)
        eng.process(PATCHES[seg], START_BEAT + pos * bps, BPM, left, right, ev)
        for a, b in zip(left, right):
            sums[seg] = fnv(fnv(sums[seg], a), b)
        pos += n
        blk += 1
    print('checksums', ', '.join('0x%016xull' % s for s in sums))
    print('chopCount', eng.chopCount)
    print('kickPatternView', ', '.join(F(k).hex() for k in eng.kickPatternView))
    print('pumpView', F(eng.pumpView).hex(), 'turnPosition', eng.turnPosition.hex(),
          'fillActive', eng.fillActive, 'held', eng.heldGlobalEffectView, 'scene', eng.sceneRequest)


if __name__ == '__main__':
    main()
