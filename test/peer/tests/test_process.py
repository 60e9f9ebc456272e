"""The peer as a process: ports on its first lines, loopback only, and the
three ways it stops by itself."""

import os
import signal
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
    except FileNotFoundError:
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


if __name__ == '__main__':
    unittest.main()
