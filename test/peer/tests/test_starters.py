"""Every program of the tree that starts the test peer hands it a violations
file (--violations), so that a client's breach of the protocol fails the test
that caused it, a breach at the end of a session included.

A file that names the peer's script (peer.py, a PEER constant holding its
path, or VEL_PEER_SCRIPT) starts a peer unless the table below says why it
does not; one that starts a peer must pass --violations.
"""

import os
import re
import subprocess
import unittest

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..'))

NAMES_THE_PEER = re.compile(r'peer\.py|(?<!\[)\bPEER\b(?!\])|VEL_PEER_SCRIPT')

# Files that name the peer without starting one that serves a client, each with the reason.
NOT_STARTERS = {
    'test/peer/peerfork.py': "forks the peers velPeer.h asks for, with velPeer's options (the file among them)",
    'test/peer/replay.py': 'relays to a peer another starter runs',
    'test/peer/CMakeLists.txt': "names the script for velPeer.h",
    'test/peer/tests/test_process.py': "its peers serve no client: it checks the process's start and end",
    'layer/TavoroLibrary/ODBC/CMakeLists.txt': 'hands the script to manager_test.py, which starts the peers',
    'layer/TavoroLibrary/ODBC/dev/test/zliParamTest.cpp': "imports the peer's reader of SQL text beside the script; starts no peer",
    'layer/TavoroTool/velsql/dev/test/ztqSqlParserTest.cpp': "imports the peer's reader of SQL text beside the script; starts no peer",
    'layer/TavoroLibrary/ODBC/dev/bench/zlcFetchBench.cpp': "finds replay.py beside the script; its peers are velPeer's",
    'benchmark/odbc/odbc-bench': "starts it through benchlib's Peer",
    'benchmark/odbc/store-bench': "starts it through benchlib's Peer",
    'benchmark/odbc/catalog-bench': "starts it through benchlib's Peer",
    'benchmark/odbc/value-rules-bench': "starts it through benchlib's Peer",
    'benchmark/peer/demo-bench': "starts it through benchlib's Peer, and the demo, which hands it the file",
    'benchmark/velsql/cstartup-bench': "starts it through benchlib's Peer",
    'benchmark/velsql/history-bench': "starts it through benchlib's Peer",
    'benchmark/velsql/velsql-bench': "starts it through benchlib's Peer",
    'benchmark/velsql/velsql-import-bench': "starts it through benchlib's Peer",
    'benchmark/velsql/velsql-import-instructions': "starts it through benchlib's Peer",
}

# Text that is no program: documentation, data, fuzz inputs.
NOT_CODE = re.compile(r'\.(md|json|sql|txt\.in)$|^fuzz/corpus/')


def trackedFiles():
    sRun = subprocess.run(['git', 'ls-files', '-z'], cwd=REPO, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    if sRun.returncode != 0:
        return None
    return [p for p in sRun.stdout.decode('utf-8', 'replace').split('\0') if p]


def text(aPath):
    try:
        with open(os.path.join(REPO, aPath), encoding='utf-8') as sFile:
            return sFile.read()
    except (OSError, UnicodeDecodeError):
        return ''


class Starters(unittest.TestCase):
    def setUp(self):
        self.mFiles = trackedFiles()
        if self.mFiles is None:
            self.skipTest('not a git checkout')

    def test_every_starter_hands_the_peer_a_violations_file(self):
        sWithout = [p for p in self.mFiles
                    if not NOT_CODE.search(p) and p not in NOT_STARTERS
                    and NAMES_THE_PEER.search(text(p)) and '--violations' not in text(p)]
        self.assertEqual(sWithout, [], 'these start the test peer without --violations FILE')

    def test_each_file_said_to_start_no_peer_still_names_it(self):
        for sPath in NOT_STARTERS:
            with self.subTest(sPath):
                self.assertIn(sPath, self.mFiles)
                self.assertTrue(NAMES_THE_PEER.search(text(sPath)), 'names the peer no more: drop it from the table')

    def test_the_check_finds_a_starter_without_the_file(self):
        # the forms the tree's starters take, each without the file and with it
        for sCode in ("subprocess.Popen([sys.executable, PEER, '--port', '0'])",
                      "python3 test/peer/peer.py --port \"$PORT\"",
                      'std::string sPeer = VEL_PEER_SCRIPT;'):
            with self.subTest(sCode):
                self.assertRegex(sCode, NAMES_THE_PEER)
        self.assertNotRegex('"[PEER]\\nHOST=localhost\\n"', NAMES_THE_PEER)


if __name__ == '__main__':
    unittest.main()
