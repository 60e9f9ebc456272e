#!/usr/bin/env python3
"""The tool against a hostile server: a good session with the test peer is
recorded, then replayed with seeded damage (bit flips, telling bytes,
var-int forms, extreme lengths, column and parameter counts, type bytes,
truncations, swapped answers).  Every run
must end within the bound with exit status 0 or a clear error (an ERR-
line), and without a sanitizer report.

    hostile_server.py --velsql PATH [--seeds N] [--first-seed S] [--jobs J] [--bound SECONDS]

A failing seed is printed with the command that replays it alone.
"""

import argparse
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
PEER_DIR = os.path.join(ROOT, 'test/peer')
sys.path.insert(0, PEER_DIR)

from peerlib import replay_fuzz  # noqa: E402

# Typed fetches, a fetch that fails part-way, a failing statement, a
# query into host variables (output parameters), a prepared query, a
# transaction committed at the end: the readers of every result kind.
SCRIPT = r"""select * from typed;
select * from failing;
select * from no_such_table;
\set autocommit off
create table kept (a integer, b varchar(10));
insert into kept values (1, 'one');
select a, b from kept where a = 1;
\var kept_a integer
\var kept_b varchar(10)
select a, b into :kept_a, :kept_b from kept where a = 1;
\print kept_b
\prepare sql select b from kept where a = :kept_a;
\exec
commit;
insert into kept values (2, 'two');
\quit
"""

SANITIZER_MARKS = ('ERROR: AddressSanitizer', 'ERROR: LeakSanitizer', 'runtime error:', 'ASSERT(')


def run_tool(aVelsql, aPort, aWork, aBound):
    """One run of the tool against 127.0.0.1:aPort; (exit status or None on a hang, stdout, stderr)."""
    sIni = os.path.join(aWork, 'odbc.ini')
    with open(sIni, 'w') as sFile:
        sFile.write('[VELLUMBASE]\nHOST=127.0.0.1\nPORT=%d\n' % aPort)
    sEnv = {k: v for k, v in os.environ.items() if not k.startswith('VELLUMBASE_')}
    sEnv.update({'ODBCINI': sIni, 'ODBCSYSINI': aWork})
    try:
        sProc = subprocess.run([aVelsql, 'U1', 'secret'], input=SCRIPT.encode(), stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, cwd=aWork, env=sEnv, timeout=aBound)
    except subprocess.TimeoutExpired as sErr:
        return None, (sErr.stdout or b'').decode('utf-8', 'replace'), (sErr.stderr or b'').decode('utf-8', 'replace')
    return sProc.returncode, sProc.stdout.decode('utf-8', 'replace'), sProc.stderr.decode('utf-8', 'replace')


def record(aVelsql, aWork, aBound):
    """The good session's recording and the tool's output in it."""
    sRules = os.path.join(HERE, 'session-rules.json')
    # the tool's protocol violations, one a line: the recording replayed must be a session the protocol allows
    sViolations = os.path.join(aWork, 'violations.log')
    sPeer = subprocess.Popen([sys.executable, os.path.join(PEER_DIR, 'peer.py'), '--port', '0', '--user',
                              'U1=secret', '--rules', sRules, '--db', os.path.join(aWork, 'store.db'),
                              '--violations', sViolations],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        sPort = int(sPeer.stdout.readline())
        sRecorder = replay_fuzz.Recorder(sPort)
        sStatus, sOut, sErr = run_tool(aVelsql, sRecorder.mPort, aWork, aBound)
        sConnections = sRecorder.stop()
    finally:
        sPeer.terminate()
        sPeer.wait(10)
        sPeer.stdout.close()
    if sStatus != 0 or not sConnections:
        raise RuntimeError('the good session failed (%s):\n%s\n%s' % (sStatus, sOut, sErr))
    with open(sViolations) as sFile:
        sLines = sFile.read()
    if sLines:
        raise RuntimeError('the test peer saw protocol violations in the good session:\n%s' % sLines)
    return sConnections, sOut


def judge(aStatus, aOut, aErr):
    """None when the run ended as it must, else what went wrong."""
    if aStatus is None:
        return 'no end within the bound'
    for sMark in SANITIZER_MARKS:
        if sMark in aErr or sMark in aOut:
            return 'sanitizer report: ' + sMark
    if aStatus < 0 or aStatus >= 128:
        return 'ended by signal or crash (status %d)' % aStatus
    if aStatus != 0 and 'ERR-' not in aOut + aErr:
        return 'exit status %d without an error shown' % aStatus
    return None


def replay(aVelsql, aConnections, aSeed, aBound):
    sPlayer = replay_fuzz.Player(replay_fuzz.Plan(aConnections, aSeed))
    with tempfile.TemporaryDirectory(prefix='hostile') as sWork:
        try:
            sStatus, sOut, sErr = run_tool(aVelsql, sPlayer.mPort, sWork, aBound)
        finally:
            sPlayer.stop()
    return judge(sStatus, sOut, sErr), sStatus, sOut, sErr


def main():
    sParser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sParser.add_argument('--velsql', required=True)
    sParser.add_argument('--seeds', type=int, default=300)
    sParser.add_argument('--first-seed', type=int, default=1)
    sParser.add_argument('--jobs', type=int, default=4)
    sParser.add_argument('--bound', type=float, default=60.0, help='seconds a run may take')
    sArgs = sParser.parse_args()
    sVelsql = os.path.abspath(sArgs.velsql)

    with tempfile.TemporaryDirectory(prefix='hostile') as sWork:
        sConnections, sGoodOut = record(sVelsql, sWork, sArgs.bound)

    # the replay itself is sound: played back unharmed, the session reads the same
    sPlayer = replay_fuzz.Player(replay_fuzz.Plan(sConnections, None))
    with tempfile.TemporaryDirectory(prefix='hostile') as sWork:
        sStatus, sOut, sErr = run_tool(sVelsql, sPlayer.mPort, sWork, sArgs.bound)
    sPlayer.stop()
    if sStatus != 0 or sOut != sGoodOut:
        print('the unharmed replay differs from the session (status %s):\n%s\n--- recorded ---\n%s\n%s'
              % (sStatus, sOut, sGoodOut, sErr))
        return 1

    sSeeds = range(sArgs.first_seed, sArgs.first_seed + sArgs.seeds)
    sFailures = 0
    sErrors = 0
    with ThreadPoolExecutor(max_workers=sArgs.jobs) as sPool:
        for sSeed, (sProblem, sStatus, sOut, sErr) in zip(
                sSeeds, sPool.map(lambda s: replay(sVelsql, sConnections, s, sArgs.bound), sSeeds)):
            sErrors += 1 if sStatus != 0 else 0
            if sProblem is not None:
                sFailures += 1
                print('seed %d: %s\n  replay: %s --velsql %s --first-seed %d --seeds 1\n--- stdout ---\n%s'
                      '\n--- stderr ---\n%s' % (sSeed, sProblem, sys.argv[0], sArgs.velsql, sSeed, sOut[-3000:],
                                                sErr[-6000:]))
    print('%d seeds from %d: %d ended with an error shown, %d failed'
          % (len(sSeeds), sArgs.first_seed, sErrors, sFailures))
    return 1 if sFailures else 0


if __name__ == '__main__':
    sys.exit(main())
