"""The peer as a process: ports on its first lines, loopback only, and the
three ways it stops by itself."""

import array
import os
import signal
import socket
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from miniclient import PEER, PeerProcess, waitFor   # noqa: E402


def gone(aPid):
    """Ended (also as an unreaped zombie of another parent)."""
    try:
        with open('/proc/%d/stat' % aPid) as sFile:
            return sFile.read().split(')')[-1].split()[0] in ('Z', 'X')
    except (FileNotFoundError, ProcessLookupError):
        return True


class PeerProcessLife(unittest.TestCase):
    def test_ports_are_printed_first_and_bound_to_loopback(self):
        sPeer = PeerProcess('--locator', aLocator=True)
        self.addCleanup(sPeer.stop)
        sHexAddress = '0100007F:%04X' % sPeer.mPort
        with open('/proc/net/tcp') as sFile:
            sListening = [l.split() for l in sFile if ' 0A ' in l]
        self.assertIn(sHexAddress, [l[1] for l in sListening])
        with open('/proc/net/udp') as sFile:
            self.assertIn('0100007F:%04X' % sPeer.mLocatorPort, [l.split()[1] for l in sFile])

    def test_sigterm_stops_the_peer(self):
        sPeer = PeerProcess()
        sPeer.mProc.send_signal(signal.SIGTERM)
        self.assertEqual(sPeer.mProc.wait(10), 0)
        sPeer.stop()

    def test_sigterm_stops_the_peer_whatever_lock_its_main_thread_holds(self):
        # SIGTERM comes while the main thread holds the lock of an Event it waits on (the profile hook
        # pins that moment): a handler that took the lock again would wait for ever
        sCode = '''if True:
            import os, signal, sys, threading
            sys.path.insert(0, %r)
            import peer
            def hook(aFrame, aEvent, aArg):
                sCaller = aFrame.f_back and aFrame.f_back.f_back and aFrame.f_back.f_back.f_back
                if aEvent == 'call' and aFrame.f_code.co_name == '_release_save' and sCaller is not None \\
                        and sCaller.f_code.co_name == 'main' and threading.current_thread() is threading.main_thread():
                    sys.setprofile(None)
                    os.kill(os.getpid(), signal.SIGTERM)
            sys.setprofile(hook)
            sys.exit(peer.main([]))
        ''' % os.path.dirname(PEER)
        sProc = subprocess.Popen([sys.executable, '-c', sCode], stdout=subprocess.PIPE)
        self.addCleanup(sProc.stdout.close)
        self.assertTrue(int(sProc.stdout.readline()) > 0)
        sProc.send_signal(signal.SIGTERM)
        try:
            self.assertEqual(sProc.wait(10), 0)
        finally:
            if sProc.poll() is None:
                sProc.kill()
                sProc.wait()

    def test_a_port_taken_is_said_and_has_a_status_of_its_own(self):
        sTaken = socket.socket()
        self.addCleanup(sTaken.close)
        sTaken.bind(('127.0.0.1', 0))
        sTaken.listen(1)
        sPort = sTaken.getsockname()[1]
        sRun = subprocess.run([sys.executable, PEER, '--port', str(sPort)], capture_output=True, text=True, timeout=60)
        self.assertEqual((sRun.returncode, sRun.stdout), (3, ''))
        self.assertIn('cannot listen on 127.0.0.1:%d' % sPort, sRun.stderr)

    def test_end_of_standard_input_stops_it_when_asked(self):
        sProc = subprocess.Popen([sys.executable, PEER, '--stdin-eof'], stdin=subprocess.PIPE,
                                 stdout=subprocess.PIPE)
        self.assertTrue(int(sProc.stdout.readline()) > 0)
        sProc.stdin.close()
        self.assertEqual(sProc.wait(10), 0)
        sProc.stdout.close()

    def test_end_of_the_parent_stops_it(self):
        # the parent prints the peer's pid and ends at once
        sCode = ('import subprocess, sys; p = subprocess.Popen([sys.executable, %r], stdout=subprocess.PIPE); '
                 'p.stdout.readline(); print(p.pid, flush=True)' % PEER)
        sParent = subprocess.run([sys.executable, '-c', sCode], stdout=subprocess.PIPE, timeout=30)
        sPid = int(sParent.stdout)
        self.assertTrue(waitFor(lambda: gone(sPid), 10))

    def test_bad_options_are_refused(self):
        sProc = subprocess.run([sys.executable, PEER, '--fault', 'no-such-fault'], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, timeout=30)
        self.assertEqual(sProc.returncode, 2)
        self.assertEqual(sProc.stdout, b'')


FORKER = os.path.join(os.path.dirname(PEER), 'peerfork.py')


class ForkedPeers(unittest.TestCase):
    """peerfork.py: one interpreter forking a peer per request."""

    def setUp(self):
        self.mControl, sTheirs = socket.socketpair(socket.AF_UNIX, socket.SOCK_SEQPACKET)
        self.mForker = subprocess.Popen([sys.executable, FORKER], stdin=sTheirs)
        sTheirs.close()
        self.addCleanup(self.end)

    def end(self):
        self.mControl.close()
        self.mForker.wait(10)

    def fork(self, *aArgs):
        """(pid, the new peer's standard output as a file)."""
        sRead, sWrite = os.pipe()
        self.mControl.sendmsg([b'\0'.join(a.encode() for a in aArgs)],
                              [(socket.SOL_SOCKET, socket.SCM_RIGHTS, array.array('i', [sWrite]))])
        os.close(sWrite)
        return int(self.mControl.recv(64)), os.fdopen(sRead, 'rb')

    def test_each_request_is_a_peer_of_its_own(self):
        sPid1, sOut1 = self.fork('--port', '0')
        sPid2, sOut2 = self.fork('--port', '0', '--locator')
        self.addCleanup(sOut1.close)
        self.addCleanup(sOut2.close)
        self.assertNotEqual(sPid1, sPid2)
        sPort1, sPort2 = int(sOut1.readline()), int(sOut2.readline())
        self.assertGreater(int(sOut2.readline()), 0)          # the locator's port
        self.assertNotEqual(sPort1, sPort2)
        for sPort in (sPort1, sPort2):
            with socket.create_connection(('127.0.0.1', sPort), timeout=10):
                pass
        os.kill(sPid1, signal.SIGTERM)
        self.assertTrue(waitFor(lambda: gone(sPid1), 10))
        self.assertEqual(sOut1.read(), b'')                    # its output closed with it
        self.assertFalse(gone(sPid2))
        os.kill(sPid2, signal.SIGTERM)
        self.assertTrue(waitFor(lambda: gone(sPid2), 10))

    def test_bad_options_end_the_peer_with_its_output_empty(self):
        sPid, sOut = self.fork('--fault', 'no-such-fault')
        self.addCleanup(sOut.close)
        self.assertEqual(sOut.read(), b'')
        self.assertTrue(waitFor(lambda: gone(sPid), 10))
        # the forker serves on
        sPid, sOut2 = self.fork('--port', '0')
        self.addCleanup(sOut2.close)
        self.assertGreater(int(sOut2.readline()), 0)
        os.kill(sPid, signal.SIGTERM)

    def test_the_forker_and_its_peers_end_when_the_test_program_closes_its_end(self):
        sPid, sOut = self.fork('--port', '0')
        self.addCleanup(sOut.close)
        self.assertGreater(int(sOut.readline()), 0)
        self.mControl.close()
        self.assertEqual(self.mForker.wait(10), 0)
        self.assertTrue(waitFor(lambda: gone(sPid), 10))


if __name__ == '__main__':
    unittest.main()
