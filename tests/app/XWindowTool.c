/* Finds a window by name and asks it to close, as a window manager's close button does: a
   WM_PROTOCOLS client message carrying WM_DELETE_WINDOW. Used by the application tests under a
   bare X server, which has no window manager. Names are compared as stored, whatever their
   encoding (the framework stores UTF8_STRING names, which xwininfo -name does not match).

   x_window intern        interns the two atoms, so a program started afterwards on the same
                          server (run with -noreset) finds them and can subscribe
   x_window find NAME     exits 0 when a window named NAME exists, else 1
   x_window close NAME    sends the close message to every window named NAME; exits 0 when at
                          least one was found, else 1
   x_window geometry NAME prints "x y width height" of the first window named NAME, in screen
                          coordinates; exits 0 when one was found, else 1 */

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <string.h>

static void printGeometry (Display* d, Window w)
{
    XWindowAttributes a;
    Window child;
    int x = 0, y = 0;
    XGetWindowAttributes (d, w, &a);
    XTranslateCoordinates (d, w, DefaultRootWindow (d), 0, 0, &x, &y, &child);
    printf ("%d %d %d %d\n", x, y, a.width, a.height);
}

enum { actionFind, actionClose, actionGeometry };

static int visit (Display* d, Window w, const char* name, int action, Atom protocols, Atom deleteWindow)
{
    int found = 0;
    XTextProperty wmName;

    /* The name's bytes as stored, whatever their encoding (STRING or UTF8_STRING). */
    if (XGetWMName (d, w, &wmName) && wmName.value != NULL)
    {
        if (wmName.format == 8 && wmName.nitems == strlen (name)
            && memcmp (wmName.value, name, wmName.nitems) == 0)
            found = 1;
        XFree (wmName.value);
    }

    if (found && action == actionGeometry)
    {
        printGeometry (d, w);
        return 1;
    }

    if (found && action == actionClose)
    {
        XEvent ev;
        memset (&ev, 0, sizeof ev);
        ev.xclient.type = ClientMessage;
        ev.xclient.window = w;
        ev.xclient.message_type = protocols;
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = (long) deleteWindow;
        ev.xclient.data.l[1] = CurrentTime;
        XSendEvent (d, w, False, NoEventMask, &ev);
    }

    Window root, parent, *children = NULL;
    unsigned int count = 0;
    if (XQueryTree (d, w, &root, &parent, &children, &count))
    {
        for (unsigned int i = 0; i < count && ! (found && action == actionGeometry); ++i)
            found |= visit (d, children[i], name, action, protocols, deleteWindow);
        if (children != NULL)
            XFree (children);
    }
    return found;
}

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        fprintf (stderr, "usage: %s intern | find NAME | close NAME | geometry NAME\n", argv[0]);
        return 2;
    }

    Display* d = XOpenDisplay (NULL);
    if (d == NULL)
    {
        fprintf (stderr, "cannot open display\n");
        return 2;
    }

    Atom protocols = XInternAtom (d, "WM_PROTOCOLS", False);
    Atom deleteWindow = XInternAtom (d, "WM_DELETE_WINDOW", False);
    int result = 0;

    const int action = strcmp (argv[1], "close") == 0 ? actionClose
                     : strcmp (argv[1], "geometry") == 0 ? actionGeometry : actionFind;
    if ((action != actionFind || strcmp (argv[1], "find") == 0) && argc >= 3)
        result = visit (d, DefaultRootWindow (d), argv[2], action, protocols, deleteWindow) ? 0 : 1;
    else if (strcmp (argv[1], "intern") != 0)
        result = 2;

    XSync (d, False);
    XCloseDisplay (d);
    return result;
}
