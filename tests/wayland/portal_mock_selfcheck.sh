#!/usr/bin/env bash
# Proves the stand-in portal (portal_mock.py) before the backend's tests lean
# on it: the Request and Session paths made of the caller's name, each
# Response after its method's reply and sent to the caller only, the results'
# exact types, the call log a test reads back, and the refusals the
# parameters steer. One private session bus; a fresh mock per case.
#   portal_mock_selfcheck.sh [case...]     default: every case
# The client side is GDBus (python3-gi), not the mock's own dbus-python, so
# the two ends do not share one library's idea of the wire format.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
PY=${PORTAL_MOCK_PYTHON:-/usr/bin/python3}  # where Debian installs dbusmock

if [ -z "${PORTAL_MOCK_PRIVATE_BUS:-}" ]; then
    PORTAL_MOCK_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

exec "$PY" - "$HERE/portal_mock.py" "$@" <<'PYTHON'
import json, os, socket, subprocess, sys, tempfile, time
from gi.repository import Gio, GLib

TEMPLATE, ONLY = sys.argv[1], sys.argv[2:]
PORTAL, ROOT = 'org.freedesktop.portal.Desktop', '/org/freedesktop/portal/desktop'
RD, SC = 'org.freedesktop.portal.RemoteDesktop', 'org.freedesktop.portal.ScreenCast'
MOCK = 'org.freedesktop.DBus.Mock'
V = GLib.Variant


class Failure(Exception):
    pass


def expect(condition, what):
    if not condition:
        raise Failure(what)


class Mock:
    def __init__(self, **parameters):
        self.log = tempfile.TemporaryFile()
        self.proc = subprocess.Popen([sys.executable, '-m', 'dbusmock', '--session',
                                      '--template', TEMPLATE, '-p', json.dumps(parameters)],
                                     stdout=self.log, stderr=subprocess.STDOUT)

    def wait_for_name(self, client):
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and self.proc.poll() is None:
            owned = client.bus.call_sync('org.freedesktop.DBus', '/org/freedesktop/DBus',
                                         'org.freedesktop.DBus', 'NameHasOwner', V('(s)', (PORTAL,)),
                                         None, Gio.DBusCallFlags.NONE, 5000, None)
            if owned.unpack()[0]:
                return
            time.sleep(0.02)
        raise Failure(f'the mock did not come up: {self.output()}')

    def output(self):
        self.log.seek(0)
        return self.log.read().decode(errors='replace')

    def stop(self):
        self.proc.terminate()
        self.proc.wait(10)


class Client:
    '''A connection of its own, and every message it receives in wire order.'''

    def __init__(self):
        self.bus = Gio.DBusConnection.new_for_address_sync(
            os.environ['DBUS_SESSION_BUS_ADDRESS'],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        self.name = self.bus.get_unique_name()
        self.sender = self.name[1:].replace('.', '_')
        self.wire = []
        self.bus.add_filter(self.incoming)
        # Signals only reach a connection that asked for them.
        for iface in ('org.freedesktop.portal.Request', 'org.freedesktop.portal.Session'):
            self.bus.signal_subscribe(None, iface, None, None, None,
                                      Gio.DBusSignalFlags.NONE, lambda *_: None)

    def incoming(self, _bus, message, incoming):
        if incoming:
            kind = message.get_message_type()
            if kind == Gio.DBusMessageType.SIGNAL and message.get_member() in ('Response', 'Closed'):
                self.wire.append(('signal', message.get_path(), message.get_member(),
                                  message.get_destination(), message.get_body()))
            elif kind == Gio.DBusMessageType.METHOD_RETURN:
                self.wire.append(('return', message.get_body()))
        return message

    def call(self, iface, method, signature, args, path=ROOT, fds=None):
        reply, out_fds = self.bus.call_with_unix_fd_list_sync(
            PORTAL, path, iface, method, V(signature, args) if signature else None,
            None, Gio.DBusCallFlags.NONE, 5000, fds, None)
        return (reply, out_fds) if fds is not None else reply

    def refused(self, error, *call):
        try:
            self.call(*call)
        except GLib.Error as e:
            got = Gio.DBusError.get_remote_error(e)
            expect(got == error, f'{call[1]} refused with {got}, not {error}: {e.message}')
            return
        raise Failure(f'{call[1]} was not refused')

    def signal(self, path, member, timeout=3.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            GLib.MainContext.default().iteration(False)
            for i, entry in enumerate(self.wire):
                if entry[0] == 'signal' and entry[1] == path and entry[2] == member:
                    return i, entry
            time.sleep(0.01)
        return None, None

    def request(self, method, signature, args, iface=RD, token=None):
        '''A call that answers with a Request; returns (response, results).'''
        handle = self.call(iface, method, signature, args).unpack()[0]
        if token:
            expect(handle == f'{ROOT}/request/{self.sender}/{token}',
                   f'{method}: request handle {handle} does not follow the rule')
        index, signal = self.signal(handle, 'Response')
        expect(signal, f'{method}: no Response on {handle}')
        replied = [i for i, e in enumerate(self.wire) if e[0] == 'return' and e[1]
                   and e[1].unpack() == (handle,)]
        expect(replied and replied[0] < index, f'{method}: Response before the reply')
        expect(signal[3] == self.name, f'{method}: Response sent to {signal[3]}, not the caller')
        body = signal[4]
        expect(body.get_type_string() == '(ua{sv})', f'Response typed {body.get_type_string()}')
        return body.get_child_value(0).get_uint32(), body.get_child_value(1)

    def create_session(self, n=1):
        response, results = self.request('CreateSession', '(a{sv})', (
            {'handle_token': V('s', f'check_c{n}'), 'session_handle_token': V('s', f'check_s{n}')},),
            token=f'check_c{n}')
        expect(response == 0, f'CreateSession answered {response}')
        handle = results.lookup_value('session_handle', None)
        expected = f'{ROOT}/session/{self.sender}/check_s{n}'
        expect(handle is not None and handle.get_type_string() == 's' and handle.get_string() == expected,
               f'session_handle {handle}, expected the string {expected}')
        return expected

    def start(self, sources=True, devices=None, n=1, multiple=None):
        session = self.create_session(n)
        if sources:
            options = {'handle_token': V('s', f'check_src{n}'), 'types': V('u', 1), 'cursor_mode': V('u', 2)}
            if multiple is not None:
                options['multiple'] = V('b', multiple)
            expect(self.request('SelectSources', '(oa{sv})', (session, options), iface=SC,
                                token=f'check_src{n}')[0] == 0, 'SelectSources refused')
        expect(self.request('SelectDevices', '(oa{sv})', (
            session, devices or {'handle_token': V('s', f'check_dev{n}'), 'types': V('u', 2)}))[0] == 0,
            'SelectDevices refused')
        response, results = self.request('Start', '(osa{sv})', (
            session, '', {'handle_token': V('s', f'check_start{n}')}), token=f'check_start{n}')
        return session, response, results

    def calls(self):
        return [(name, args) for _, name, args in
                self.call(MOCK, 'GetCalls', None, None).unpack()[0]]


def case_path_rule_and_order(client, mock):
    client.create_session()
    # Without handle_token the portal makes a token up, under the same sender.
    handle = client.call(RD, 'CreateSession', '(a{sv})', ({},)).unpack()[0]
    expect(handle.startswith(f'{ROOT}/request/{client.sender}/'), f'generated handle {handle}')
    expect(client.signal(handle, 'Response')[1], 'no Response on the generated handle')


def case_full_session(client, mock):
    session, response, results = client.start()
    expect(response == 0, f'Start answered {response}')
    expect(results.lookup_value('devices', None).get_uint32() == 2, 'devices is not u 2')
    streams = results.lookup_value('streams', None)
    expect(streams.get_type_string() == 'a(ua{sv})', f'streams typed {streams.get_type_string()}')
    expect(streams.unpack() == [(42, {'position': (0, 0), 'size': (1280, 800), 'source_type': 1})],
           f'streams {streams.unpack()}')
    expect(results.lookup_value('restore_token', None) is None, 'restore_token at version 1')
    client.call(RD, 'NotifyPointerMotionAbsolute', '(oa{sv}udd)', (session, {}, 42, 10.5, 20.0))
    client.call(RD, 'NotifyPointerButton', '(oa{sv}iu)', (session, {}, 0x110, 1))
    reply, fds = client.call(SC, 'OpenPipeWireRemote', '(oa{sv})', (session, {}), fds=Gio.UnixFDList())
    fd = fds.get(reply.unpack()[0])
    with socket.socket(fileno=fd) as remote:
        expect(remote.recv(1) == b'', 'the PipeWire fd is not at end-of-file')
    client.call('org.freedesktop.portal.Session', 'Close', None, None, path=session)
    client.refused('org.freedesktop.DBus.Error.AccessDenied',
                   RD, 'NotifyPointerButton', '(oa{sv}iu)', (session, {}, 0x110, 0))
    names = [name for name, _ in client.calls()]
    expect(names == ['CreateSession', 'SelectSources', 'SelectDevices', 'Start',
                     'NotifyPointerMotionAbsolute', 'NotifyPointerButton', 'OpenPipeWireRemote',
                     'Session.Close', 'NotifyPointerButton'], f'log {names}')
    calls = client.calls()
    expect(calls[2][1] == [session, {'handle_token': 'check_dev1', 'types': 2}], f'SelectDevices logged as {calls[2][1]}')
    expect(calls[4][1] == [session, {}, 42, 10.5, 20.0], f'motion logged as {calls[4][1]}')
    expect(calls[7][1] == [session], f'Session.Close logged as {calls[7][1]}')


def case_restore_token(client, mock):
    _, response, results = client.start(devices={'types': V('u', 2), 'persist_mode': V('u', 2)})
    token = results.lookup_value('restore_token', None)
    expect(response == 0 and token and token.get_string() == 'remembered', f'restore_token {token}')


def case_user_cancels(client, mock):
    session, response, results = client.start()
    expect(response == 1 and results.n_children() == 0, f'Start answered {response} {results}')
    expect(client.signal(session, 'Closed')[1], 'the refused session was not closed')
    client.refused('org.freedesktop.DBus.Error.AccessDenied',
                   RD, 'NotifyPointerMotion', '(oa{sv}dd)', (session, {}, 1.0, 1.0))


def case_pointer_not_granted(client, mock):
    session, response, results = client.start()
    expect(response == 0 and results.lookup_value('devices', None).get_uint32() == 0, 'devices granted')
    client.refused('org.freedesktop.DBus.Error.AccessDenied',
                   RD, 'NotifyPointerMotionAbsolute', '(oa{sv}udd)', (session, {}, 42, 1.0, 1.0))


def case_fail_method(client, mock):
    session = client.create_session()
    client.refused('org.freedesktop.portal.Error.Failed', RD, 'Start', '(osa{sv})', (session, '', {}))
    expect([n for n, _ in client.calls()][-1] == 'Start', 'the refused Start is not in the log')


def case_no_remote_desktop(client, mock):
    client.refused('org.freedesktop.DBus.Error.UnknownMethod', RD, 'CreateSession', '(a{sv})', ({},))
    version = client.call('org.freedesktop.DBus.Properties', 'Get', '(ss)', (SC, 'version'))
    expect(version.unpack()[0] == 4, f'ScreenCast version {version}')
    try:
        client.call('org.freedesktop.DBus.Properties', 'GetAll', '(s)', (RD,))
        raise Failure('RemoteDesktop properties are there')
    except GLib.Error:
        pass


def case_wire_faults(client, mock):
    session = client.create_session()
    other = Client()
    os_ = '(oa{sv})'
    for error, call in [
        # x and y as int32: the real portal refuses it, dbus-python would not.
        ('InvalidArgs', (RD, 'NotifyPointerMotionAbsolute', '(oa{sv}uii)', (session, {}, 42, 1, 1))),
        ('InvalidArgs', (RD, 'SelectDevices', os_, (session, {'types': V('i', 2)}))),
        ('InvalidArgs', (RD, 'CreateSession', '(a{sv})', ({'handle_token': V('s', 'not-a-path')},))),
        ('InvalidArgs', (SC, 'SelectSources', os_, (session, {'cursor_mode': V('u', 3)}))),
        ('AccessDenied', (RD, 'SelectDevices', os_, (f'{ROOT}/session/{client.sender}/nothing', {}))),
        ('Failed', (RD, 'NotifyPointerButton', '(oa{sv}iu)', (session, {}, 0x110, 1))),
        ('Failed', (SC, 'OpenPipeWireRemote', os_, (session, {}))),
    ]:
        client.refused('org.freedesktop.DBus.Error.' + error, *call)
    other.refused('org.freedesktop.DBus.Error.AccessDenied', RD, 'SelectDevices', os_, (session, {}))
    session, _, _ = client.start(n=2)
    client.refused('org.freedesktop.DBus.Error.InvalidArgs',
                   RD, 'NotifyPointerMotionAbsolute', '(oa{sv}udd)', (session, {}, 7, 1.0, 1.0))


def case_closing(client, mock):
    # A Request closed before its Response never answers.
    handle = client.call(RD, 'CreateSession', '(a{sv})', ({'handle_token': V('s', 'early')},)).unpack()[0]
    client.call('org.freedesktop.portal.Request', 'Close', None, None, path=handle)
    expect(client.signal(handle, 'Response', timeout=0.6)[1] is None, 'a closed Request answered')
    expect(client.calls()[1:] == [('Request.Close', [handle])], f'log {client.calls()}')
    # The portal ending a session tells its owner.
    session = client.create_session(2)
    client.call(MOCK, 'CloseSession', '(o)', (session,))
    index, closed = client.signal(session, 'Closed')
    expect(closed and closed[3] == client.name and closed[4].unpack() == ({},), f'Closed {closed}')
    expect('CloseSession' not in [n for n, _ in client.calls()], 'a test control was logged')


def case_kde(client, mock):
    # One stream a monitor, sized in device pixels and placed nowhere; an
    # absolute move goes relative to the last monitor, whatever stream it names.
    session, response, results = client.start(multiple=True)
    expect(response == 0, f'Start answered {response}')
    streams = results.lookup_value('streams', None).unpack()
    expect(streams == [(60, {'size': (800, 600), 'source_type': 1}), (61, {'size': (1280, 1040), 'source_type': 1})],
           f'streams {streams}')
    pointer = lambda: client.call(MOCK, 'Pointer', None, None).unpack()[0]
    expect(pointer() == (5, 6), f'the pointer starts at {pointer()}')
    client.call(RD, 'NotifyPointerMotionAbsolute', '(oa{sv}udd)', (session, {}, 60, 10.0, 20.0))
    expect(pointer() == (810, 20), f'moved to {pointer()}')
    client.call(RD, 'NotifyPointerButton', '(oa{sv}iu)', (session, {}, 0x110, 1))
    client.call(RD, 'NotifyPointerButton', '(oa{sv}iu)', (session, {}, 0x110, 0))
    client.call(RD, 'NotifyPointerMotionAbsolute', '(oa{sv}udd)', (session, {}, 61, 1279.0, 0.4))
    expect(pointer() == (1439, 0), f'held at the edge at {pointer()}')
    client.refused('org.freedesktop.DBus.Error.Failed',
                   RD, 'NotifyPointerMotionAbsolute', '(oa{sv}udd)', (session, {}, 60, 800.0, 10.0))
    expect(client.call(MOCK, 'Clicks', None, None).unpack()[0] == [(810, 20)], 'clicks')
    # One stream of the whole workspace, at its own scale.
    _, _, results = client.start(multiple=False, n=2)
    streams = results.lookup_value('streams', None).unpack()
    expect(streams == [(70, {'size': (2160, 900), 'source_type': 1})], f'workspace stream {streams}')


CASES = [  # name, mock parameters, check
    ('path_rule_and_order', {}, case_path_rule_and_order),
    ('full_session', {}, case_full_session),
    ('restore_token', {'remote_desktop_version': 2, 'restore_token': 'remembered'}, case_restore_token),
    ('user_cancels', {'start_response': 1}, case_user_cancels),
    ('pointer_not_granted', {'granted_devices': 0}, case_pointer_not_granted),
    ('fail_method', {'fail_method': 'Start'}, case_fail_method),
    ('no_remote_desktop', {'remote_desktop': False}, case_no_remote_desktop),
    ('wire_faults', {}, case_wire_faults),
    ('closing', {'response_delay_ms': 300}, case_closing),
    ('kde', {'monitors': [[0, 0, 800, 600, 1], [800, 0, 640, 520, 2]], 'workspace_scale': 1.5,
             'pointer': [5, 6]}, case_kde),
]

failed = 0
for name, parameters, check in CASES:
    if ONLY and name not in ONLY:
        continue
    mock, client = Mock(**parameters), Client()
    try:
        mock.wait_for_name(client)
        check(client, mock)
        print(f'ok {name}')
    except (Failure, GLib.Error) as e:
        failed += 1
        print(f'FAIL {name}: {e}\n--- mock output ---\n{mock.output()}', file=sys.stderr)
    finally:
        mock.stop()

# A misspelt parameter stops the mock instead of being ignored.
if not ONLY or 'unknown_parameter' in ONLY:
    mock = Mock(granted_device=0)
    if mock.proc.wait(10) == 0 or 'granted_device' not in mock.output():
        failed += 1
        print(f'FAIL unknown_parameter: {mock.output()}', file=sys.stderr)
    else:
        print('ok unknown_parameter')
sys.exit(1 if failed else 0)
PYTHON
