# A slow, plain model of the chop engine in Python, written independently of the C++ code.
# Every single-precision step is rounded to float32 explicitly (F), double steps stay Python
# floats, and the per-sample transcendental functions are the C library's float versions
# (expf, tanf, tanhf, exp2f, powf), so the model renders the same bits as the engine.
# render_reference.py uses it to produce the expected values of ReferenceRenderTest.cpp.
import struct, math, ctypes

_libm = ctypes.CDLL('libm.so.6')
for _n in ['expf', 'tanf', 'tanhf', 'exp2f']:
    getattr(_libm, _n).restype = ctypes.c_float
    getattr(_libm, _n).argtypes = [ctypes.c_float]
_libm.powf.restype = ctypes.c_float
_libm.powf.argtypes = [ctypes.c_float, ctypes.c_float]
expf = _libm.expf; tanf = _libm.tanf; tanhf = _libm.tanhf; exp2f = _libm.exp2f; powf = _libm.powf

_pk = struct.Struct('f')
def F(x):
    return _pk.unpack(_pk.pack(x))[0]

INT64_MIN = -(1 << 63)
M32 = 0xFFFFFFFF

def lowbias32(x):
    x &= M32
    x ^= x >> 16; x = (x * 0x7FEB352D) & M32
    x ^= x >> 15; x = (x * 0x846CA68B) & M32
    x ^= x >> 16
    return x

def stepRandom(lane, stream, ident):
    a = lowbias32((lane * 0x9E3779B9 + stream) & M32)
    b = lowbias32((((ident & M32) * 0x9E3779B1) & M32) ^ a)
    return F((b & 0xFFFFFF) * 2.0 ** -24)

def rha_exact(x):  # rounded to the nearest integer, halves away from zero
    t = int(x)  # trunc
    fr = x - t
    if fr >= 0.5: return t + 1
    if fr <= -0.5: return t - 1
    return t

def clampSides(s):
    return 1 if s < 1 else (16 if s > 16 else s)

def identity(lane, k, s, g):
    if g['loopTurns'] <= 0 or not (g['dejavu'] > 0): return k
    s = max(s, 1)
    r = stepRandom(lane, 99, k)
    if r < g['dejavu']:
        return ((k // s) % g['loopTurns']) * s + (k % s) + 1000000007
    return k

def hitPos(lane, k, s, g, ident=None):
    if ident is None: ident = identity(lane, k, s, g)
    groove = float(g['svang']) * 0.33 if (k & 1) else 0.0
    jit = F(F(F(stepRandom(lane, 11, ident) - 0.5) * g['kaos']) * F(0.7))
    return float(k) + (jit + groove)

def stepCoord(t, rot, spin, s):
    return s * ((t - rot) + (spin * t) * (-0.125))

def condPass(cond, turn, fill):
    if cond == 1: return turn % 2 == 0
    if cond == 2: return turn % 2 == 1
    if cond == 3: return turn % 4 == 0
    if cond == 4: return turn % 4 == 1
    if cond == 5: return turn % 4 == 2
    if cond == 6: return turn % 4 == 3
    if cond == 7: return fill
    if cond == 8: return not fill
    return True

class Lane:
    pass

class Engine:
    def __init__(self):
        self.chopCount = [0]*4
        self.turnPosition = 0.0; self.displayBpm = 120.0; self.fillActive = False
        self.pumpView = 0.0; self.kickPatternView = [0.0]*16; self.heldGlobalEffectView = -1
        self.sceneRequest = -1
        self.sampleRate = 44100.0; self.samplesPerBeat = 22050.0
        self.historyLength = 1; self.laneBufferLength = 1
        self.lanes = [Lane() for _ in range(4)]
        for l in self.lanes:
            l.releaseCoef = F(0.999); l.samplesPerStep = 1000.0
            l.combL = []; l.combR = []
        self.lastGlobalNote = -1; self.globalElapsed = 0; self.globalLen = 1; self.globalStart = 0
        self.globalReadPos = 0.0; self.accTurnPos = 0.0; self.prevEndTurnPos = 0.0

    def prepare(self, r):
        self.sampleRate = r
        self.historyLength = int(r * 4) + 8
        self.laneBufferLength = int(r * 0.06) + 8
        N = self.historyLength
        self.inH = [[0.0]*N, [0.0]*N]; self.outH = [[0.0]*N, [0.0]*N]  # input and output history
        for l in self.lanes:
            l.combL = [0.0]*self.laneBufferLength; l.combR = [0.0]*self.laneBufferLength
        self.attackStep = F(1.0 / F(0.0012 * r))
        f = F(r)
        self.kickLpCoef = F(1 - expf(F(-F(753.98224) / f)))
        self.fastAtt = F(1 - expf(F(-1.0 / F(F(0.0005) * f))))
        self.fastRel = F(1 - expf(F(-1.0 / F(F(0.03) * f))))
        self.slowAtt = self.fastRel
        self.slowRel = F(1 - expf(F(-1.0 / F(f * F(0.25)))))
        self.reset()

    def reset(self):
        self.inH = [[0.0]*len(self.inH[0]), [0.0]*len(self.inH[0])]
        self.outH = [[0.0]*len(self.outH[0]), [0.0]*len(self.outH[0])]
        for l in self.lanes:
            l.svf = [0.0]*4
            l.combL = [0.0]*len(l.combL); l.combR = [0.0]*len(l.combR)
            l.combWrite = 0; l.env = 0.0; l.strength = 1.0; l.stage = 0; l.holdLeft = 0
            l.grainStart = l.grainLen = l.grainPos = 0
            l.shCounter = 0.0; l.heldL = l.heldR = 0.0
            l.tapePos = 0.0; l.tapeElapsed = 0; l.tapeLen = 1; l.lastTriggerSample = INT64_MIN
        self.writePos = 0
        self.lastChopSample = [-(1 << 62)]*4
        self.sampleCounter = 0
        self.havePrevPos = False
        self.mixSmoothed = 1.0; self.outGainSmoothed = 1.0
        self.noteHeld = [False]*128
        self.heldGlobalNote = -1
        self.rateMultiplier = 1.0
        self.globalMix = 0.0
        self.lp1 = self.lp2 = self.envFast = self.envSlow = 0.0
        self.pumpEnvelope = 0.0; self.kickGate = 1.0
        self.samplesSinceKick = 1 << 30
        self.kickPattern = [0.0]*16; self.kickInBar = [False]*16
        self.currentBar = INT64_MIN

    # ------------------------------------------------------------------ block
    def process(self, P, p, b, L, R, events):
        n = len(L)
        if n <= 0: return
        sr = self.sampleRate
        bps = b / 60 / sr
        self.samplesPerBeat = sr * 60 / max(b, 20)
        rate = 2.0 if self.noteHeld[37] else (0.5 if self.noteHeld[41] else 1.0)
        bpt = P['beatsPerTurn']
        raw0 = p / bpt; raw1 = (n * bps + p) / bpt
        if rate == 1.0:
            t0, t1 = raw0, raw1
        else:
            start = raw0 if self.rateMultiplier == 1.0 else self.accTurnPos
            t1 = (raw1 - raw0) * rate + start; t0 = start; self.accTurnPos = t1
        self.rateMultiplier = rate
        self.turnPosition = t0; self.displayBpm = b
        fill = P['fyll'] or self.noteHeld[39] or (P['phraseBars'] > 0 and (math.floor(p * 0.25) % P['phraseBars']) == P['phraseBars'] - 1)
        self.fillActive = fill
        m = P['makro']; c = P['kaos']
        amtScale = F(F(F(1.25) * m) + F(0.25))
        ec = F((F(0.35) if fill else 0.0) + F(F(max(F(m - F(0.6)), 0.0) * F(1.5)) + c))
        ec = min(max(ec, 0.0), 1.0)
        drive = F(2 * max(F(m - F(0.5)), 0.0))
        sched = self.havePrevPos and abs(t0 - self.prevEndTurnPos) <= 0.02 and t0 <= t1
        self.prevEndTurnPos = t1; self.havePrevPos = True
        for i in range(4):
            s = clampSides(P['lanes'][i]['sides'])
            self.lanes[i].samplesPerStep = F((bpt / bps) / s)
        hits = []
        if sched:
            hits = self.schedule(P, t0, t1, n, fill, ec)
        hits.sort(key=lambda h: (h[1], h[0]))
        self.loop(P, p, bps, n, L, R, events, hits, amtScale, drive)
        self.kickPatternView = list(self.kickPattern)
        self.pumpView = self.pumpEnvelope
        self.heldGlobalEffectView = self.heldGlobalNote

    def schedule(self, P, t0, t1, n, fill, ec):
        thr = F(F(0.3) * ec); sw = F(F(0.15) + F(F(0.3) * ec))
        g = {'svang': P['svang'], 'kaos': ec, 'loopTurns': P['loopTurns'], 'dejavu': P['dejavu']}
        hits = []
        for lane in range(4):
            lp = P['lanes'][lane]
            if not lp['on']: continue
            s = clampSides(lp['sides'])
            u0 = stepCoord(t0, lp['rot'], lp['spin'], s); u1 = stepCoord(t1, lp['rot'], lp['spin'], s)
            if u0 >= u1: continue
            if len(hits) >= 32: continue
            k = math.floor(u0) - 1
            while k <= math.floor(u1) + 1 and len(hits) < 32:
                ident = identity(lane, k, s, g)
                t = hitPos(lane, k, s, g, ident)
                if u0 <= t < u1 and not (stepRandom(lane, 23, ident) < thr) and condPass(lp['cond'], k // s, fill):
                    off = int((t - u0) / (u1 - u0) * n)
                    if off > n - 1: off = n - 1
                    if off < 0: off = 0
                    base = 1.0 if k % s == 0 else F(0.78)
                    st = F(base + F(F(stepRandom(lane, 37, ident) - 0.5) * sw))
                    st = F(0.55) if st < F(0.55) else (1.0 if st > 1.0 else st)
                    hits.append((lane, off, st))
                k += 1
        return hits

    # --------------------------------------------------------------- per lane block values
    def laneValues(self, lp, amtScale, drive):
        v = {}
        tone = lp['tone']; fx = lp['fx']
        d = min(max(F(lp['amt'] * amtScale), 0.0), 1.0)
        v['d'] = d; v['fx'] = fx; v['tone'] = tone
        if fx == 0:
            v['ff'] = F(200 * powf(60.0, tone)); v['Q'] = F(F(F(1.2) + F(9 * d)) + F(6 * drive))
        elif fx == 1:
            v['ff'] = F(120 * powf(60.0, tone)); v['Q'] = F(F(1 + F(3 * d)) + F(3 * drive))
        v['levels'] = exp2f(F(14 - F(F(11 * tone) * F(F(0.4) + F(F(0.6) * d)))))
        v['hold'] = F(1 + F(F(40 * powf(tone, 1.5)) * d))
        note = F(33 + F(48 * tone))
        fr = 440 * math.pow(2.0, (note - 69) / 12)
        per = F(self.sampleRate / fr)
        per = 2.0 if per < 2 else min(per, float(self.laneBufferLength - 4))
        v['P'] = per
        v['fb'] = min(max(F(F(F(0.55) + F(F(0.38) * d)) + F(F(0.04) * drive)), 0.0), F(0.97))
        return v

    def trigger(self, lane, strength, lp):
        st = self.lanes[lane]
        st.strength = strength; st.stage = 1
        chopLen = F(st.samplesPerStep * lp['len'])
        sr = self.sampleRate; fx = lp['fx']
        if fx in (0, 1, 4):
            st.holdLeft = 0
            st.releaseCoef = F(math.exp(-1 / max(0.45 * chopLen, 0.004 * sr)))
        else:
            st.holdLeft = int(max(chopLen, 8.0))
            st.releaseCoef = F(math.exp(-1 / (0.004 * sr)))
        N = self.historyLength
        if fx in (2, 7, 8):
            if fx == 8:
                Lg = int((0.01 + 0.11 * lp['tone']) * sr)
                gl = 32 if Lg < 32 else min(Lg, N // 2)
            else:
                e = min(max(rha_exact(4 * lp['tone']), 0), 4)
                Lg = int(2 ** e / 16 * self.samplesPerBeat)
                gl = 16 if Lg < 16 else min(Lg, N // 2)
            st.grainLen = gl
            st.grainStart = self.writePos - gl
            if st.grainStart < 0: st.grainStart += N
            st.grainPos = 0
        elif fx == 6:
            st.tapePos = float(self.writePos); st.tapeElapsed = 0; st.tapeLen = st.holdLeft

    def choke(self, lane):
        for i, st in enumerate(self.lanes):
            if i != lane and st.stage != 0:
                st.stage = 3
                st.releaseCoef = min(st.releaseCoef, F(0.993))

    def startGlobal(self, note):
        N = self.historyLength; spb = self.samplesPerBeat
        if note == 36:
            self.globalReadPos = float(self.writePos); self.globalLen = int(spb); return
        if note == 38:
            q = int(0.25 * spb)
            self.globalLen = 64 if q < 64 else min(q, N // 4)
        else:
            s = int(spb)
            self.globalLen = 64 if s < 64 else min(s, N // 2)
        self.globalStart = self.writePos - self.globalLen
        if self.globalStart < 0: self.globalStart += N

    def applyEvent(self, ev, P):
        note = ev['note']
        if note < 0 or note > 127: return
        self.noteHeld[note] = ev['on']
        if note in (36, 38, 40):
            if ev['on']:
                self.heldGlobalNote = self.lastGlobalNote = note
                self.globalElapsed = 0
                self.startGlobal(note)
            elif self.heldGlobalNote == note:
                self.heldGlobalNote = -1
        elif 48 <= note <= 51 and ev['on']:
            lane = note - 48
            if P['linjar']: self.choke(lane)
            st = F(F(0.5 * ev['velocity']) + 0.5)
            st = F(0.55) if st < F(0.55) else (1.0 if st > 1.0 else st)
            self.trigger(lane, st, P['lanes'][lane])
            self.lastChopSample[lane] = self.sampleCounter
            self.chopCount[lane] += 1
        elif 60 <= note <= 67 and ev['on']:
            self.sceneRequest = note - 60

    # --------------------------------------------------------------- sample loop
    def loop(self, P, p, bps, n, L, R, events, hits, amtScale, drive):
        sr = self.sampleRate; N = self.historyLength; spb = self.samplesPerBeat
        halfBeat = int(spb * 0.5); kickHold = int(sr * 0.035)
        fsr = F(sr)
        gateCoef = F(1 - expf(F(-1.0 / F(F(0.0015) * fsr))))
        smoothCoef = F(1 - expf(F(-1.0 / F(F(0.02) * fsr))))
        self.globalMixCoef = F(1 - expf(F(-1.0 / F(F(0.004) * fsr))))
        pumpDecay = F(math.exp(-1 / (0.16 * spb)))
        minGap = int(0.09 * sr)
        lv = [self.laneValues(P['lanes'][i], amtScale, drive) for i in range(4)]
        ec = 0; hc = 0
        for i in range(n):
            while ec < len(events):
                e = events[ec]
                if e['offset'] > i: break
                self.applyEvent(e, P); ec += 1
            beat = p + i * bps
            dl, dr = (x if math.isfinite(x) else 0.0 for x in (L[i], R[i]))  # non-finite input is silence
            # 2 kick detector
            bar = math.floor(beat / 4)
            if bar != self.currentBar:
                if self.currentBar != INT64_MIN and bar == self.currentBar + 1:
                    for s in range(16):
                        if not self.kickInBar[s]: self.kickPattern[s] = F(self.kickPattern[s] * F(0.6))
                self.kickInBar = [False]*16; self.currentBar = bar
            mono = F(F(dl + dr) * 0.5)
            self.lp1 = F(self.lp1 + F(self.kickLpCoef * F(mono - self.lp1)))
            self.lp2 = F(self.lp2 + F(self.kickLpCoef * F(self.lp1 - self.lp2)))
            x = abs(self.lp2)
            c = self.fastAtt if x > self.envFast else self.fastRel
            self.envFast = F(self.envFast + F(c * F(x - self.envFast)))
            c = self.slowAtt if x > self.envSlow else self.slowRel
            self.envSlow = F(self.envSlow + F(c * F(x - self.envSlow)))
            old = self.samplesSinceKick; self.samplesSinceKick = old + 1
            if self.envFast > 0.04 and self.envFast > F(F(1.8) * self.envSlow) and old >= minGap:
                self.samplesSinceKick = 0; self.pumpEnvelope = 1.0
                slot = rha_exact(4 * (beat - 0.004 * sr * bps)) & 15
                self.kickInBar[slot] = True
                self.kickPattern[slot] = F(self.kickPattern[slot] + F(0.5 * F(1 - self.kickPattern[slot])))
            self.pumpEnvelope = F(self.pumpEnvelope * pumpDecay)
            # 3 chops due
            s16 = 4 * beat; r16 = rha_exact(s16); slot = r16 & 15; dist = abs(s16 - r16)
            first = hc
            while hc < len(hits) and hits[hc][1] == i:
                lane, off, strength = hits[hc]
                idx = hc; hc += 1
                lp = P['lanes'][lane]
                if lp['cond'] == 9:
                    above = (lane + 3) % 4
                    if not (P['lanes'][above]['on'] and self.sampleCounter - self.lastChopSample[above] <= halfBeat):
                        continue
                if P['kspar']:
                    if self.kickPattern[slot] > 0.45 and dist < 0.3: continue
                    if self.samplesSinceKick < kickHold: continue
                if P['linjar']:
                    if any(self.lanes[hits[j][0]].lastTriggerSample == self.sampleCounter for j in range(first, idx)):
                        continue
                    self.choke(lane)
                self.trigger(lane, strength, lp)
                self.lanes[lane].lastTriggerSample = self.sampleCounter
                self.lastChopSample[lane] = self.sampleCounter
                self.chopCount[lane] += 1
            # 4 input history
            self.inH[0][self.writePos] = dl; self.inH[1][self.writePos] = dr
            # 5 lanes
            xl, xr = dl, dr
            for ln in range(4):
                xl, xr = self.runLane(self.lanes[ln], lv[ln], xl, xr)
            # 6 soft clip
            xl = softclip(xl); xr = softclip(xr)
            # 7 mix
            self.mixSmoothed = F(self.mixSmoothed + F(smoothCoef * F(P['mix'] - self.mixSmoothed)))
            self.outGainSmoothed = F(self.outGainSmoothed + F(smoothCoef * F(P['outGain'] - self.outGainSmoothed)))
            tgt = 1.0
            if P['kspar']:
                if self.kickPattern[slot] > 0.45 and r16 - 0.05 < s16 < r16 + 0.22: tgt = 0.0
                elif self.samplesSinceKick < kickHold: tgt = 0.0
            self.kickGate = F(self.kickGate + F(gateCoef * F(tgt - self.kickGate)))
            wet = F(F(self.mixSmoothed * F(1 - F(P['pump'] * self.pumpEnvelope))) * self.kickGate)
            ol = F(dl + F(wet * F(xl - dl))); orr = F(dr + F(wet * F(xr - dr)))
            # 8
            self.outH[0][self.writePos] = ol; self.outH[1][self.writePos] = orr
            # 9
            tgt = 1.0 if self.heldGlobalNote >= 0 else 0.0
            self.globalMix = F(self.globalMix + F(self.globalMixCoef * F(tgt - self.globalMix)))
            if self.globalMix > 0.0001 and self.lastGlobalNote >= 0:
                gl, gr = self.globalPair()
                self.globalElapsed += 1
                ol = F(ol + F(self.globalMix * F(gl - ol))); orr = F(orr + F(self.globalMix * F(gr - orr)))
            elif self.heldGlobalNote < 0:
                self.lastGlobalNote = -1
            # 10
            L[i] = F(ol * self.outGainSmoothed); R[i] = F(orr * self.outGainSmoothed)
            self.writePos += 1
            if self.writePos == N: self.writePos = 0
            self.sampleCounter += 1

    def globalPair(self):
        N = self.historyLength; O = self.outH; ln = self.globalLen; el = self.globalElapsed
        wrap = lambda j: j - N if j >= N else j
        if self.lastGlobalNote == 36:
            pp = F(F(el) / F(ln)); pp = min(max(pp, 0.0), 1.0)
            s = F(1 - pp)
            speed = powf(s, F(1.3)); gain = powf(s, F(0.3))
            i0 = int(self.globalReadPos); i1 = 0 if i0 + 1 >= N else i0 + 1
            f = F(self.globalReadPos - i0)
            out = [F(gain * F(O[c][i0] + F(f * F(O[c][i1] - O[c][i0])))) for c in (0, 1)]
            self.globalReadPos += speed
            if self.globalReadPos >= N: self.globalReadPos -= N
            return out
        if self.lastGlobalNote == 38:
            p1 = el % ln; p2 = (el + ln // 2) % ln
            w = F(1 - abs(F(F(F(2 * p1) / F(ln)) - 1)))
            return [F(F(w * O[c][wrap(self.globalStart + p1)]) + F(F(1 - w) * O[c][wrap(self.globalStart + p2)])) for c in (0, 1)]
        p = el % ln
        fade = min(1.0, F(F(min(ln - p, p + 1)) / F(min(ln // 4, 96))))
        return [F(fade * O[c][wrap(self.globalStart + ln - 1 - p)]) for c in (0, 1)]

    def runLane(self, st, v, xl, xr):
        if st.stage == 0: return xl, xr
        if st.stage == 1:
            st.env = F(st.env + self.attackStep)
            if st.env >= 1:
                st.env = 1.0; st.stage = 2 if st.holdLeft > 0 else 3
        elif st.stage == 2:
            if st.holdLeft < 2: st.stage = 3
            st.holdLeft -= 1
        else:
            st.env = F(st.env * st.releaseCoef)
            if st.env < 0.0001:
                st.env = 0.0; st.stage = 0
                return xl, xr
        a = F(F(v['d'] * st.env) * st.strength)
        fx = v['fx']; sr = self.sampleRate; N = self.historyLength; H = self.inH
        wrap = lambda j: j - N if j >= N else j
        if fx in (0, 1):
            lim = F(0.45 * sr)
            if fx == 0:
                fc = F(v['ff'] * exp2f(F(-3.0 * F(1 - st.env))))
                fc = 30.0 if fc < 30 else min(fc, lim)
            else:
                fc = F(20 + F(F(v['ff'] - 20) * st.env))
                fc = 20.0 if fc < 20 else min(fc, lim)
            g = tanf(F(F(F(math.pi) * fc) / F(sr)))
            k = F(1 / v['Q'])
            a1 = F(1 / F(1 + F(g * F(g + k)))); a2 = F(g * a1); a3 = F(g * a2)
            out = []
            for ch, x in ((0, xl), (1, xr)):
                ic1 = st.svf[2*ch]; ic2 = st.svf[2*ch+1]
                e = F(x - ic2)
                band = F(F(a1 * ic1) + F(a2 * e))
                low = F(F(ic2 + F(a2 * ic1)) + F(a3 * e))
                st.svf[2*ch] = F(F(2 * band) - ic1); st.svf[2*ch+1] = F(F(2 * low) - ic2)
                if fx == 0:
                    sc = F(low * F(1 / F(1 + F(F(0.06) * v['Q']))))
                    sh = min(1.0, F(F(2.5) * a))
                    out.append(F(x + F(sh * F(sc - x))))
                else:
                    hp = F(F(x - F(k * band)) - low)
                    sh = min(1.0, F(2 * a))
                    out.append(F(x + F(sh * F(hp - x))))
            return out[0], out[1]
        if fx in (2, 7):
            if st.grainLen < 16: return xl, xr
            fade = min(1.0, F(F(min(st.grainPos + 1, st.grainLen - st.grainPos)) / F(min(st.grainLen // 4, 48))))
            j = st.grainPos if fx == 2 else st.grainLen - 1 - st.grainPos
            idx = wrap(st.grainStart + j)
            xl = F(xl + F(a * F(F(fade * H[0][idx]) - xl)))
            xr = F(xr + F(a * F(F(fade * H[1][idx]) - xr)))
            st.grainPos += 1
            if st.grainPos == st.grainLen: st.grainPos = 0
            return xl, xr
        if fx == 3:
            st.shCounter = F(st.shCounter + 1)
            if st.shCounter >= v['hold']:
                st.shCounter = F(st.shCounter - v['hold']); st.heldL = xl; st.heldR = xr
            out = []
            for x, h in ((xl, st.heldL), (xr, st.heldR)):
                vv = min(max(F(F(1.3) * h), -1.5), 1.5)
                q = F(float(rha_exact(F(vv * v['levels']))) / v['levels'])
                out.append(F(x + F(a * F(q - x))))
            return out[0], out[1]
        if fx == 4:
            Ln = self.laneBufferLength
            P = v['P']; ip = int(P); f = F(P - ip)
            r0 = st.combWrite - ip
            if r0 < 0: r0 += Ln
            r1 = Ln - 1 if r0 == 0 else r0 - 1
            out = []
            for line, x in ((st.combL, xl), (st.combR, xr)):
                d = F(line[r0] + F(f * F(line[r1] - line[r0])))
                c = tanhf(F(F(st.env * x) + F(v['fb'] * d)))
                line[st.combWrite] = c
                out.append(F(x + F(min(1.0, F(F(1.4) * a)) * F(F(F(1 - F(F(0.6) * v['fb'])) * c) - x))))
            st.combWrite += 1
            if st.combWrite == Ln: st.combWrite = 0
            return out[0], out[1]
        if fx == 5:
            return F(xl * F(1 - a)), F(xr * F(1 - a))
        if fx == 6:
            pp = F(F(st.tapeElapsed) / F(max(st.tapeLen, 1)))
            s = 1.0 if pp < 0 else F(1 - min(pp, 1.0))
            speed = powf(s, F(F(0.35) + F(F(2.5) * v['tone'])))
            i0 = int(st.tapePos); i1 = 0 if i0 + 1 >= N else i0 + 1
            f = F(st.tapePos - i0)
            out = []
            for ch, x in ((0, xl), (1, xr)):
                vv = F(H[ch][i0] + F(f * F(H[ch][i1] - H[ch][i0])))
                out.append(F(x + F(a * F(vv - x))))
            st.tapePos += speed
            if st.tapePos >= N: st.tapePos -= N
            st.tapeElapsed += 1
            return out[0], out[1]
        if fx == 8:
            if st.grainLen < 32: return xl, xr
            w = F(1 - abs(F(F(F(2 * st.grainPos) / F(st.grainLen)) - 1)))
            p2 = (st.grainPos + st.grainLen // 2) % st.grainLen
            i1 = wrap(st.grainStart + st.grainPos); i2 = wrap(st.grainStart + p2)
            out = []
            for ch, x in ((0, xl), (1, xr)):
                out.append(F(x + F(a * F(F(F(w * H[ch][i1]) + F(F(1 - w) * H[ch][i2])) - x))))
            st.grainPos += 1
            if st.grainPos == st.grainLen: st.grainPos = 0
            return out[0], out[1]
        return xl, xr

def softclip(x):
    ax = abs(x)
    if ax > 0.8:
        y = F(F(0.8) + F(F(0.4) * tanhf(F(F(2.5) * F(ax - F(0.8))))))
        return y if x > 0 else -y
    return x
