'''Stand-in desktop portal (remote desktop and screen cast) for fast tests

A python3-dbusmock template. The Wayland backend's tests run it on a private
session bus; it owns org.freedesktop.portal.Desktop with the object
/org/freedesktop/portal/desktop, as the real portal does:

    dbus-run-session -- sh -c '
        /usr/bin/python3 -m dbusmock --session \
            --template tests/wayland/portal_mock.py -p "{\\"granted_devices\\": 0}" &
        gdbus wait --session --timeout 10 org.freedesktop.portal.Desktop
        ...the test...'

(/usr/bin/python3: the Debian package installs dbusmock for the system
Python only.) The name is owned before the template is loaded, but calls
are only served after it is, so a client may call as soon as the name is
there.

Reading back what the client did
--------------------------------
Every call a client makes is appended, in order, to ONE log on the main
object, read with dbusmock's own methods:

    service    org.freedesktop.portal.Desktop
    object     /org/freedesktop/portal/desktop
    interface  org.freedesktop.DBus.Mock
    GetCalls()             -> a(tsav)  (unix time in whole seconds, method, arguments)
    GetMethodCalls(s name) -> a(tav)   (unix time, arguments) of the calls named so
    ClearCalls()           -> ()

The method is the bare portal name: CreateSession, SelectDevices,
SelectSources, Start, NotifyPointerMotion, NotifyPointerMotionAbsolute,
NotifyPointerButton, NotifyKeyboardKeysym, OpenPipeWireRemote. Each argument is one variant
holding what was sent, options dictionaries (a{sv}) included; e.g. a
NotifyPointerMotionAbsolute entry is [<o session>, <a{sv}>, <u stream>,
<d x>, <d y>]. Close on a Session or a Request object is logged there too,
as "Session.Close" or "Request.Close" with the object's path (o) as its one
argument: those objects leave the bus once closed, and one log keeps the
order across objects (the timestamps are too coarse for that). Refused
calls are logged as well, before they are refused.

Refusals, as the portal answers them
------------------------------------
- a call whose arguments do not have the method's signature, or an option
  of a known name with the wrong type: org.freedesktop.DBus.Error.InvalidArgs;
- a session handle that is not (or no longer) the caller's:
  org.freedesktop.DBus.Error.AccessDenied "Invalid session";
- a step out of order (SelectDevices or SelectSources twice or after Start,
  Start twice, input or OpenPipeWireRemote before Start's Response):
  org.freedesktop.DBus.Error.Failed;
- pointer input on a session whose Start did not grant the pointer:
  org.freedesktop.DBus.Error.AccessDenied;
- NotifyPointerMotionAbsolute on a stream node Start did not return:
  org.freedesktop.DBus.Error.InvalidArgs.
Sessions only exist once CreateSession's Response has been sent, so a
client that does not wait for it is refused too.

Parameters (-p JSON; an unknown name stops the mock, so a typo in a test
cannot pass silently):
    remote_desktop          true; false: no RemoteDesktop interface at all (wlroots)
    remote_desktop_version  1 (2 and up may return a restore token)
    screencast_version      4
    available_device_types  7 (keyboard | pointer | touchscreen)
    available_source_types  3 (monitor | window)
    available_cursor_modes  7 (hidden | embedded | metadata)
    start_response          0 granted, 1 cancelled by the user, 2 ended otherwise;
                            after a refusal the portal also closes the session
    granted_devices         2 (pointer), and-ed with SelectDevices' types;
                            0 is GNOME with remote control switched off
    streams                 [[node, x, y, w, h], ...], default [[42, 0, 0, 1280, 800]];
                            returned by Start only after SelectSources
    monitors                [] (GNOME's portal, with streams above); else the
                            desktop's monitors [[x, y, w, h, scale], ...] in
                            logical pixels, and the portal behaves as KDE
                            Plasma 5.27's: streams carry a size and no
                            position; with SelectSources' multiple true one
                            stream a monitor (nodes 60, 61, ...) sized in
                            device pixels, with multiple false one stream
                            (node 70) of the whole workspace; an absolute
                            move is taken relative to the last stream
                            started (the last one listed), whatever stream
                            it names, rounded to a whole pixel, and refused
                            ("Invalid position", Failed) outside the named
                            stream's size
    workspace_scale         1; the whole-workspace stream's size over the
                            workspace's logical one
    pointer                 [0, 0]; where the desktop's pointer starts
    restore_token           "portal-mock-restore-token"; returned by Start when
                            remote_desktop_version >= 2 and SelectDevices had a
                            persist_mode other than 0
    session_handle_type     "s" (what the portal sends, though documented as "o")
                            or "o", for CreateSession's session_handle result
    fail_method             a method name ("Start", "Session.Close", ...) that
                            answers org.freedesktop.portal.Error.Failed instead
    response_delay_ms       0; how long each Request waits before its Response
    close_delay_ms          0; how long Request.Close keeps its caller waiting
                            for the reply: a stuck portal, which answers
                            nothing else meanwhile

Test controls, on org.freedesktop.DBus.Mock of the main object (not logged):
    CloseSession(o session) the portal ends the session, as when the user stops
                            sharing: the Closed signal, then the object leaves
    Pointer() -> (ii)       where the desktop's pointer is, in the layout's
                            logical pixels (rounded), as absolute moves put it;
                            it stops at the edge of the nearest monitor
    Clicks() -> a(ii)       the pointer's place at each left-button press
'''

import re
import socket
import time

import dbus
import dbus.service
from gi.repository import GLib

from dbusmock import MOCK_IFACE, mockobject

BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
# ScreenCast rather than RemoteDesktop: it is there on every desktop.
MAIN_IFACE = 'org.freedesktop.portal.ScreenCast'
SYSTEM_BUS = False

REMOTE_DESKTOP = 'org.freedesktop.portal.RemoteDesktop'
SCREEN_CAST = 'org.freedesktop.portal.ScreenCast'
REQUEST = 'org.freedesktop.portal.Request'
SESSION = 'org.freedesktop.portal.Session'

ACCESS_DENIED = 'org.freedesktop.DBus.Error.AccessDenied'
FAILED = 'org.freedesktop.DBus.Error.Failed'
INVALID_ARGS = 'org.freedesktop.DBus.Error.InvalidArgs'
PORTAL_FAILED = 'org.freedesktop.portal.Error.Failed'

KEYBOARD = 1
POINTER = 2
ALL_DEVICES = 7

DEFAULTS = {
    'remote_desktop': True,
    'remote_desktop_version': 1,
    'screencast_version': 4,
    'available_device_types': ALL_DEVICES,
    'available_source_types': 3,
    'available_cursor_modes': 7,
    'start_response': 0,
    'granted_devices': POINTER,
    'streams': [[42, 0, 0, 1280, 800]],
    'restore_token': 'portal-mock-restore-token',
    'session_handle_type': 's',
    'fail_method': '',
    'response_delay_ms': 0,
    'close_delay_ms': 0,
    'monitors': [],
    'workspace_scale': 1,
    'pointer': [0, 0],
}

# The options whose type the portal checks; others it passes over.
OPTION_TYPES = {
    'handle_token': (dbus.String, 's'),
    'session_handle_token': (dbus.String, 's'),
    'types': (dbus.UInt32, 'u'),
    'multiple': (dbus.Boolean, 'b'),
    'cursor_mode': (dbus.UInt32, 'u'),
    'persist_mode': (dbus.UInt32, 'u'),
    'restore_token': (dbus.String, 's'),
}


def refuse(error, message):
    return dbus.exceptions.DBusException(message, name=error)


class Session:
    def __init__(self, owner):
        self.owner = owner
        self.types = ALL_DEVICES
        self.persist_mode = 0
        self.devices_selected = False
        self.sources_selected = False
        self.start_asked = False
        self.started = False
        self.granted = 0
        self.multiple = False
        self.stream_nodes = []
        self.origins = {}          # stream node -> its logical top-left
        self.sizes = {}            # stream node -> the size Start gave it
        self.last_origin = (0, 0)  # the last stream started's


class Portal:
    def __init__(self, mock, parameters):
        unknown = set(parameters) - set(DEFAULTS)
        if unknown:
            raise ValueError(f'portal_mock: unknown parameters {sorted(unknown)}')
        self.mock = mock
        self.p = {**DEFAULTS, **parameters}
        self.sessions = {}        # path -> Session
        self.pending = {}         # request path -> GLib source of its Response
        self.generated_tokens = 0
        self.pointer = tuple(float(c) for c in self.p['pointer'])
        self.clicks = []

    # -- plumbing ------------------------------------------------------------

    def export(self, obj, iface, name, in_sig, impl, out_sig='', logged_as=None):
        '''Puts a method on obj that sees the caller's unique name and message.

        dbusmock's AddMethod hides both, and both are needed: the Request
        path is made of the caller's name, and only the message tells the
        signature that was actually sent (dbus-python would quietly take an
        int32 where a uint32 belongs; the real portal refuses it).
        logged_as=None: a test control, kept out of the log.
        '''
        def call(_obj, *args, message=None):
            if logged_as:
                # Calls on a Request or Session land in the main object's log,
                # so they are told apart by the object's path.
                on = [] if obj is self.mock else [dbus.ObjectPath(obj.path)]
                self.record(logged_as, on + list(args))
            sent = str(message.get_signature() or '')
            if sent != in_sig:
                raise refuse(INVALID_ARGS, f'{name} takes ({in_sig}), not ({sent})')
            for arg in args:
                if isinstance(arg, dbus.Dictionary):
                    self.check_options(name, arg)
            if logged_as and logged_as == self.p['fail_method']:
                raise refuse(PORTAL_FAILED, f'{logged_as} refused by the stand-in portal')
            return impl(str(message.get_sender()), *args)

        method = dbus.service.method(iface, out_signature=out_sig)(call)
        # Set after decorating, as AddMethod does: the decorator checks the
        # signature against the Python parameters, which *args defeats.
        method.__name__ = name
        method._dbus_in_signature = in_sig
        method._dbus_args = [f'arg{i}' for i in range(len(dbus.Signature(in_sig)))]
        method._dbus_message_keyword = 'message'
        # dbusmock dispatches on obj.methods[interface][name][3].
        obj.methods.setdefault(iface, {})[name] = (in_sig, out_sig, '', method)

    def record(self, name, args):
        self.mock.log(name + mockobject._format_args(args))
        self.mock.call_log.append((int(time.time()), name, args))
        self.mock.MethodCalled(name, args)

    @staticmethod
    def check_options(method, options):
        for key, value in options.items():
            wanted = OPTION_TYPES.get(str(key))
            if wanted and not isinstance(value, wanted[0]):
                raise refuse(INVALID_ARGS, f'{method}: option {key} must be of type {wanted[1]}')

    def handle_path(self, kind, sender, token):
        if token is None:
            self.generated_tokens += 1
            token = f'portal_mock{self.generated_tokens}'
        # The token becomes one element of an object path.
        if not re.fullmatch('[A-Za-z0-9_]+', str(token)):
            raise refuse(INVALID_ARGS, f'invalid token "{token}"')
        return f'{MAIN_OBJ}/{kind}/{sender[1:].replace(".", "_")}/{token}'

    def request(self, sender, options, answer):
        '''Returns the handle of a new Request that emits answer()'s Response.

        answer() -> (response, results, then): it runs when the Response is
        due, so it sees the session as it is by then; then(), if any, runs
        right after the signal. The Response is scheduled on the main loop,
        so it always follows the method's reply, as with the real portal;
        a client that subscribes only after the reply may miss it.
        '''
        path = self.handle_path('request', sender, options.get('handle_token'))
        if path in mockobject.objects:
            raise refuse(PORTAL_FAILED, f'request {path} is still pending')
        self.mock.AddObject(path, REQUEST, {}, [])
        obj = mockobject.get_object(path)
        self.export(obj, REQUEST, 'Close', '', lambda _sender: self.close_request(path),
                    logged_as='Request.Close')

        def respond():
            del self.pending[path]
            response, results, then = answer()
            # Sent to the caller only, as the portal does.
            obj.EmitSignalDetailed(REQUEST, 'Response', 'ua{sv}',
                                   [dbus.UInt32(response), dbus.Dictionary(results, signature='sv')],
                                   {'destination': sender})
            self.mock.RemoveObject(path)
            if then:
                then()
            return GLib.SOURCE_REMOVE

        self.pending[path] = GLib.timeout_add(int(self.p['response_delay_ms']), respond)
        return dbus.ObjectPath(path)

    def close_request(self, path):
        # Closed before its Response: the interaction is over, nothing is sent.
        time.sleep(int(self.p['close_delay_ms']) / 1000)
        GLib.source_remove(self.pending.pop(path))
        self.mock.RemoveObject(path)

    def session(self, sender, path):
        session = self.sessions.get(str(path))
        if session is None or session.owner != sender:
            raise refuse(ACCESS_DENIED, 'Invalid session')
        return session

    def end_session(self, path, tell_owner):
        session = self.sessions.pop(path)
        if tell_owner:
            mockobject.get_object(path).EmitSignalDetailed(
                SESSION, 'Closed', 'a{sv}', [dbus.Dictionary({}, signature='sv')],
                {'destination': session.owner})
        self.mock.RemoveObject(path)

    # -- RemoteDesktop ---------------------------------------------------------

    def create_session(self, sender, options):
        path = self.handle_path('session', sender, options.get('session_handle_token'))
        if path in mockobject.objects:
            raise refuse(PORTAL_FAILED, f'session {path} exists')

        def answer():
            self.mock.AddObject(path, SESSION, {'version': dbus.UInt32(1)}, [])
            self.export(mockobject.get_object(path), SESSION, 'Close', '',
                        lambda _sender: self.end_session(path, tell_owner=False),
                        logged_as='Session.Close')
            self.sessions[path] = Session(sender)
            handle = (dbus.ObjectPath(path) if self.p['session_handle_type'] == 'o'
                      else dbus.String(path))
            return 0, {'session_handle': handle}, None

        return self.request(sender, options, answer)

    def select_devices(self, sender, session_handle, options):
        session = self.session(sender, session_handle)
        if session.start_asked or session.devices_selected:
            raise refuse(FAILED, 'Invalid state')
        types = int(options.get('types', ALL_DEVICES))
        if types & ~int(self.p['available_device_types']):
            raise refuse(INVALID_ARGS, f'Unsupported device types {types}')
        session.devices_selected = True
        session.types = types
        session.persist_mode = int(options.get('persist_mode', 0))
        return self.request(sender, options, lambda: (0, {}, None))

    def start(self, sender, session_handle, _parent_window, options):
        session = self.session(sender, session_handle)
        if session.start_asked:
            raise refuse(FAILED, 'Invalid state')
        session.start_asked = True

        def answer():
            if str(session_handle) not in self.sessions:
                return 2, {}, None
            if self.p['start_response'] != 0:
                return (int(self.p['start_response']), {},
                        lambda: self.end_session(str(session_handle), tell_owner=True))
            session.started = True
            session.granted = int(self.p['granted_devices']) & session.types
            results = {'devices': dbus.UInt32(session.granted)}
            if session.sources_selected:
                streams = self.started_streams(session)
                results['streams'] = self.described(streams)
                session.stream_nodes = [node for node, *_ in streams]
                session.origins = {node: (x, y) for node, x, y, *_ in streams}
                session.sizes = {node: (w, h) for node, _, _, w, h in streams}
                session.last_origin = (streams[-1][1], streams[-1][2]) if streams else (0, 0)
            if self.p['remote_desktop_version'] >= 2 and session.persist_mode:
                results['restore_token'] = dbus.String(self.p['restore_token'])
            return 0, results, None

        return self.request(sender, options, answer)

    def kde(self):
        return bool(self.p['monitors'])

    def started_streams(self, session):
        '''[(node, x, y, size_w, size_h)]: each stream's logical origin and the size it is given.'''
        if not self.kde():
            return [(int(node), x, y, w, h) for node, x, y, w, h in self.p['streams']]
        if session.multiple:
            return [(60 + i, x, y, round(w * scale), round(h * scale))
                    for i, (x, y, w, h, scale) in enumerate(self.p['monitors'])]
        left, top, right, bottom = self.workspace()
        scale = self.p['workspace_scale']
        return [(70, left, top, round((right - left) * scale), round((bottom - top) * scale))]

    def workspace(self):
        monitors = self.p['monitors']
        return (min(x for x, *_ in monitors), min(y for _, y, *_ in monitors),
                max(x + w for x, _, w, *_ in monitors), max(y + h for _, y, _, h, _ in monitors))

    def described(self, streams):
        def options(x, y, w, h):
            described = {'size': dbus.Struct((dbus.Int32(w), dbus.Int32(h)), signature='ii'),
                         'source_type': dbus.UInt32(1)}
            if not self.kde():
                described['position'] = dbus.Struct((dbus.Int32(x), dbus.Int32(y)), signature='ii')
            return dbus.Dictionary(described, signature='sv')
        return dbus.Array([dbus.Struct((dbus.UInt32(node), options(x, y, w, h)), signature='ua{sv}')
                           for node, x, y, w, h in streams], signature='(ua{sv})')

    def move_pointer(self, x, y):
        '''Onto the nearest monitor, as the pointer stops at the screen's edge.'''
        monitors = ([(mx, my, mw, mh) for mx, my, mw, mh, _ in self.p['monitors']] if self.kde()
                    else [(mx, my, mw, mh) for _, mx, my, mw, mh in self.p['streams']])
        def onto(m):
            mx, my, mw, mh = m
            return (min(max(x, mx), mx + mw - 1), min(max(y, my), my + mh - 1))
        places = [onto(m) for m in monitors] or [(x, y)]
        self.pointer = min(places, key=lambda p: (p[0] - x) ** 2 + (p[1] - y) ** 2)

    def pointer_session(self, sender, session_handle):
        session = self.session(sender, session_handle)
        if not session.started:
            raise refuse(FAILED, 'Session is not started')
        if not session.granted & POINTER:
            raise refuse(ACCESS_DENIED, 'Session does not have access to a pointer device')
        return session

    def pointer_input(self, sender, session_handle, *_):
        self.pointer_session(sender, session_handle)

    def button(self, sender, session_handle, _options, _button, state):
        self.pointer_session(sender, session_handle)
        if int(state) == 1:
            self.clicks.append(self.pointer)

    def keyboard_input(self, sender, session_handle, *_):
        session = self.session(sender, session_handle)
        if not session.started:
            raise refuse(FAILED, 'Session is not started')
        if not session.granted & KEYBOARD:
            raise refuse(ACCESS_DENIED, 'Session does not have access to a keyboard device')

    def motion_absolute(self, sender, session_handle, _options, stream, x, y):
        session = self.pointer_session(sender, session_handle)
        if int(stream) not in session.stream_nodes:
            raise refuse(INVALID_ARGS, f'No stream {stream} in this session')
        if self.kde():
            # Checked against the stream's size, in frame pixels, though the
            # point is taken in logical ones; the point goes to a whole pixel.
            width, height = session.sizes[int(stream)]
            if not (0 <= x < width and 0 <= y < height):
                raise refuse(FAILED, 'Invalid position')
            origin = session.last_origin
            self.move_pointer(origin[0] + round(float(x)), origin[1] + round(float(y)))
        else:
            origin = session.origins[int(stream)]
            self.move_pointer(origin[0] + float(x), origin[1] + float(y))

    # -- ScreenCast -------------------------------------------------------------

    def select_sources(self, sender, session_handle, options):
        session = self.session(sender, session_handle)
        if session.start_asked or session.sources_selected:
            raise refuse(FAILED, 'Invalid state')
        mode = int(options.get('cursor_mode', 1))
        if bin(mode).count('1') != 1 or not mode & int(self.p['available_cursor_modes']):
            raise refuse(INVALID_ARGS, f'Unavailable cursor mode {mode}')
        session.sources_selected = True
        session.multiple = bool(options.get('multiple', False))
        return self.request(sender, options, lambda: (0, {}, None))

    def open_pipewire_remote(self, sender, session_handle, _options):
        session = self.session(sender, session_handle)
        if not session.started or not session.sources_selected:
            raise refuse(FAILED, 'Invalid state')
        # No PipeWire behind it: the other end is closed at once, so a client
        # that tries to use the fd gets end-of-file and must fail cleanly.
        ours, theirs = socket.socketpair()
        with ours, theirs:
            return dbus.types.UnixFd(theirs)  # dbus-python keeps a duplicate

    # -- test controls ------------------------------------------------------------

    def close_session(self, _sender, session_handle):
        if str(session_handle) not in self.sessions:
            raise refuse(INVALID_ARGS, f'no session {session_handle}')
        self.end_session(str(session_handle), tell_owner=True)

    def pointer_at(self, _sender):
        return dbus.Struct((dbus.Int32(round(self.pointer[0])), dbus.Int32(round(self.pointer[1]))),
                           signature='ii')

    def clicks_made(self, _sender):
        return dbus.Array([dbus.Struct((dbus.Int32(round(x)), dbus.Int32(round(y))), signature='ii')
                           for x, y in self.clicks], signature='(ii)')


def load(mock, parameters):
    portal = Portal(mock, parameters)
    mock.portal = portal
    p = portal.p

    if p['remote_desktop']:
        mock.AddProperties(REMOTE_DESKTOP, dbus.Dictionary({
            'AvailableDeviceTypes': dbus.UInt32(p['available_device_types']),
            'version': dbus.UInt32(p['remote_desktop_version']),
        }, signature='sv'))
        for name, in_sig, out_sig, impl in [
                ('CreateSession', 'a{sv}', 'o', portal.create_session),
                ('SelectDevices', 'oa{sv}', 'o', portal.select_devices),
                ('Start', 'osa{sv}', 'o', portal.start),
                ('NotifyPointerMotion', 'oa{sv}dd', '', portal.pointer_input),
                ('NotifyPointerMotionAbsolute', 'oa{sv}udd', '', portal.motion_absolute),
                ('NotifyPointerButton', 'oa{sv}iu', '', portal.button),
                ('NotifyKeyboardKeysym', 'oa{sv}iu', '', portal.keyboard_input),
        ]:
            portal.export(mock, REMOTE_DESKTOP, name, in_sig, impl, out_sig, logged_as=name)

    mock.AddProperties(SCREEN_CAST, dbus.Dictionary({
        'AvailableSourceTypes': dbus.UInt32(p['available_source_types']),
        'AvailableCursorModes': dbus.UInt32(p['available_cursor_modes']),
        'version': dbus.UInt32(p['screencast_version']),
    }, signature='sv'))
    portal.export(mock, SCREEN_CAST, 'SelectSources', 'oa{sv}', portal.select_sources, 'o',
                  logged_as='SelectSources')
    portal.export(mock, SCREEN_CAST, 'OpenPipeWireRemote', 'oa{sv}', portal.open_pipewire_remote,
                  'h', logged_as='OpenPipeWireRemote')

    portal.export(mock, MOCK_IFACE, 'CloseSession', 'o', portal.close_session)
    portal.export(mock, MOCK_IFACE, 'Pointer', '', portal.pointer_at, '(ii)')
    portal.export(mock, MOCK_IFACE, 'Clicks', '', portal.clicks_made, 'a(ii)')
