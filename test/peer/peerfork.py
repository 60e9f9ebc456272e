#!/usr/bin/env python3
"""Starts test peers by forking one interpreter that has the peer loaded, so a
test program that starts hundreds of peers pays Python's start-up once; every
peer is still a process of its own with nothing left over from another.

Standard input is one end of a UNIX SOCK_SEQPACKET pair held by the test
program. Each message is a peer's options, NUL-separated, with one descriptor
attached: the new peer's standard output, on which it prints its ports as
peer.py does. The answer is the new peer's process id in decimal. Peers are
reaped here; they stop on SIGTERM as peer.py does, and when this process ends,
which it does when the test program closes its end.
"""

import gc
import os
import signal
import socket
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import peer                                                # noqa: E402
from peerlib.faults import FaultError                      # noqa: E402

FD_SIZE = 4


def runPeer(aControl, aOut, aArgs):
    """In the child: becomes a peer with aArgs, printing on aOut; never returns."""
    sCode = 2
    try:
        aControl.close()
        signal.signal(signal.SIGCHLD, signal.SIG_DFL)
        os.dup2(aOut, 1)
        os.close(aOut)
        sNull = os.open(os.devnull, os.O_RDONLY)
        os.dup2(sNull, 0)
        os.close(sNull)
        sCode = peer.main(aArgs)
    except SystemExit as sExit:
        sCode = sExit.code if isinstance(sExit.code, int) else 2
    except FaultError as sErr:
        print('velpeer: %s' % sErr, file=sys.stderr)
    except BaseException as sErr:              # noqa: B036 -- the child must never return into the loop
        print('velpeer: %r' % sErr, file=sys.stderr)
    finally:
        try:
            sys.stdout.flush()
            sys.stderr.flush()
        finally:
            os._exit(sCode or 0)


def receive(aControl):
    """One request: (options, descriptor); None when the test program has gone."""
    sData, sAncillary, _, _ = aControl.recvmsg(1 << 16, socket.CMSG_SPACE(FD_SIZE))
    sFds = []
    for sLevel, sType, sBytes in sAncillary:
        if sLevel == socket.SOL_SOCKET and sType == socket.SCM_RIGHTS:
            sFds += [int.from_bytes(sBytes[i:i + FD_SIZE], sys.byteorder)
                     for i in range(0, len(sBytes) - len(sBytes) % FD_SIZE, FD_SIZE)]
    if not sData:
        for sFd in sFds:
            os.close(sFd)
        return None
    sArgs = [a.decode('utf-8', 'surrogateescape') for a in sData.split(b'\0') if a]
    return sArgs, sFds


def main():
    # children are reaped by the kernel: a test sees a stopped peer gone at once
    signal.signal(signal.SIGCHLD, signal.SIG_IGN)
    sControl = socket.socket(fileno=os.dup(0))
    sNull = os.open(os.devnull, os.O_RDONLY)
    os.dup2(sNull, 0)
    os.close(sNull)
    # What a peer would still load by itself is loaded here, once: the argument parser, which
    # pulls in gettext and locale and compiles its patterns when it is made.
    peer.parseArgs(['--port', '0'])
    # what is loaded now stays put: the children's collections leave its pages shared
    gc.freeze()
    while True:
        try:
            sRequest = receive(sControl)
        except OSError:
            return 0
        if sRequest is None:
            return 0
        sArgs, sFds = sRequest
        if len(sFds) != 1:
            for sFd in sFds:
                os.close(sFd)
            sControl.send(b'-1')
            continue
        sPid = os.fork()
        if sPid == 0:
            runPeer(sControl, sFds[0], sArgs)
        os.close(sFds[0])
        sControl.send(str(sPid).encode())


if __name__ == '__main__':
    sys.exit(main())
