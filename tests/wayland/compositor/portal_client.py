#!/usr/bin/env python3
"""A bare client of the desktop portal's RemoteDesktop interface, to raise its
consent dialog in the session's tests: creates a session, asks for keyboard
and pointer and one monitor, starts it and prints what the Start request
answered, one line:

    response=0 devices=3 streams=1     (0 granted, 1 refused, 2 failed)

and then holds the session until stdin closes (or at once with --once), so
that a test can look at what was granted while it lasts. --timeout S: how
long Start waits for an answer (60 s); --parent: the window the dialog
belongs to, as the portal names it ("x11:XID", "wayland:HANDLE"; none).
"""
import argparse
import sys

import dbus
import dbus.mainloop.glib
from gi.repository import GLib

PORTAL = "org.freedesktop.portal.Desktop"
PORTAL_PATH = "/org/freedesktop/portal/desktop"
KEYBOARD, POINTER = 1, 2
MONITOR = 1


class Client:
    def __init__(self):
        dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
        self.bus = dbus.SessionBus()
        self.portal = self.bus.get_object(PORTAL, PORTAL_PATH)
        self.sender = self.bus.get_unique_name()[1:].replace(".", "_")
        self.count = 0

    def request(self, interface, method, *args, timeout_s=10):
        """Calls a portal method that answers through a Request object's
        Response signal; returns (response, results)."""
        self.count += 1
        token = f"devyatik_test{self.count}"
        path = f"{PORTAL_PATH}/request/{self.sender}/{token}"
        loop = GLib.MainLoop()
        answer = []

        def on_response(response, results):
            answer.append((int(response), results))
            loop.quit()

        # Subscribed before the call: a quick answer may beat its reply.
        match = self.bus.add_signal_receiver(on_response, "Response", "org.freedesktop.portal.Request",
                                             PORTAL, path)
        options = dict(args[-1])
        options["handle_token"] = token
        getattr(dbus.Interface(self.portal, interface), method)(*args[:-1], options)
        GLib.timeout_add_seconds(timeout_s, loop.quit)
        loop.run()
        match.remove()
        if not answer:
            raise SystemExit(f"portal_client: no answer to {method} within {timeout_s} s")
        return answer[0]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--once", action="store_true")
    # Start waits for a person: long enough for a test to find and answer the
    # dialog, short enough that a dialog nobody answers ends the test.
    parser.add_argument("--timeout", type=int, default=60)
    parser.add_argument("--parent", default="")
    options = parser.parse_args()
    client = Client()
    remote = "org.freedesktop.portal.RemoteDesktop"
    response, results = client.request(remote, "CreateSession", {"session_handle_token": "devyatik_test"})
    if response != 0:
        raise SystemExit(f"portal_client: CreateSession answered {response}")
    session = results["session_handle"]
    response, _ = client.request(remote, "SelectDevices", session, {"types": dbus.UInt32(KEYBOARD | POINTER)})
    if response != 0:
        raise SystemExit(f"portal_client: SelectDevices answered {response}")
    response, _ = client.request("org.freedesktop.portal.ScreenCast", "SelectSources", session,
                                 {"types": dbus.UInt32(MONITOR), "multiple": False})
    if response != 0:
        raise SystemExit(f"portal_client: SelectSources answered {response}")
    print("start", flush=True)
    response, results = client.request(remote, "Start", session, options.parent, {}, timeout_s=options.timeout)
    print(f"response={response} devices={int(results.get('devices', 0))} "
          f"streams={len(results.get('streams', []))}", flush=True)
    if options.once or response != 0:
        return
    sys.stdin.read()


if __name__ == "__main__":
    main()
