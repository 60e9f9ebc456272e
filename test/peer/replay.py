#!/usr/bin/env python3
"""Records one session with the test peer and serves it again, byte for byte.

    python3 replay.py store --rows N --out FILE
    python3 replay.py record --upstream PORT --out FILE [--byte-order big]
    python3 replay.py serve FILE [--byte-order big]

store: a store for peer.py --db with the table BENCH (I INTEGER, V VARCHAR(32),
D DOUBLE, DT DATE) of N rows (bench_row gives row g).

record: a relay on 127.0.0.1 (its port is line 1 of standard output) that
passes one client connection through to the peer on PORT and writes what
the peer answered to each client message into FILE when the connection ends.

serve: answers every client connection with the recorded bytes: after the
client's n-th message (the six bare version bytes count as the first) it
sends the peer's bytes recorded after that message.  The client's bytes are
only framed, never compared, so a session that differs in its own values
(process id, program name) is still answered.  Stops on SIGTERM, or when
standard input ends with --stdin-eof.

Benchmark infrastructure: the server costs next to nothing, so what a run
measures is the client.
"""
import argparse
import datetime
import os
import select
import signal
import socket
import sqlite3
import struct
import sys
import threading

MAGIC = b'VELREPLAY1\n'
VERSION_BYTES = 6
HEADER = 8
MIN_ON_STREAM = 32
LAST = 0x80


BASE_DATE = datetime.date(2000, 1, 1)
DATE_SPAN = 9000


def bench_row(g):
    """The g-th row (from 1) of the benchmark table."""
    return (g, 'row %d of the bench table' % g, g * 1.25 + 0.1,
            (BASE_DATE + datetime.timedelta(days=g % DATE_SPAN)).isoformat())


def make_store(path, rows):
    if os.path.exists(path):
        os.unlink(path)
    conn = sqlite3.connect(path)
    conn.execute('CREATE TABLE BENCH (I INTEGER, V VARCHAR(32), D DOUBLE, DT DATE)')
    conn.executemany('INSERT INTO BENCH VALUES (?, ?, ?, ?)', (bench_row(g) for g in range(1, rows + 1)))
    conn.commit()
    conn.close()


class Framer:
    """Counts the client's complete messages in its byte stream."""

    def __init__(self, big_endian):
        self.order = '>i' if big_endian else '<i'
        self.pending = bytearray()
        self.version_seen = False

    def feed(self, data):
        self.pending += data
        done = 0
        pos = 0
        if not self.version_seen:
            if len(self.pending) < VERSION_BYTES:
                return 0
            self.version_seen = True
            pos = VERSION_BYTES
            done += 1
        while len(self.pending) - pos >= MIN_ON_STREAM:
            length = struct.unpack_from(self.order, self.pending, pos)[0]
            if length < 0:
                raise ValueError('a client packet of negative length')
            on_stream = max(HEADER + length, MIN_ON_STREAM)
            if len(self.pending) - pos < on_stream:
                break
            if self.pending[pos + 4] & LAST:
                done += 1
            pos += on_stream
        del self.pending[:pos]
        return done


def write_recording(path, turns):
    with open(path + '.tmp', 'wb') as f:
        f.write(MAGIC)
        f.write(struct.pack('<I', len(turns)))
        for reply in turns:
            f.write(struct.pack('<Q', len(reply)))
            f.write(reply)
    os.replace(path + '.tmp', path)


def read_recording(path):
    with open(path, 'rb') as f:
        data = f.read()
    if not data.startswith(MAGIC):
        raise ValueError('%s is not a recording' % path)
    pos = len(MAGIC)
    count = struct.unpack_from('<I', data, pos)[0]
    pos += 4
    turns = []
    for _ in range(count):
        length = struct.unpack_from('<Q', data, pos)[0]
        pos += 8
        turns.append(data[pos:pos + length])
        pos += length
    return turns


def listen():
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(('127.0.0.1', 0))
    server.listen(16)
    print(server.getsockname()[1], flush=True)
    return server


def record(args):
    server = listen()
    client, _ = server.accept()
    upstream = socket.create_connection(('127.0.0.1', args.upstream))
    framer = Framer(args.byte_order == 'big')
    # turns[n]: what the peer sent after the client's n-th message; turns[0] before any
    turns = [bytearray()]
    ends = {client: upstream, upstream: client}
    open_ends = [client, upstream]
    while open_ends:
        readable, _, _ = select.select(open_ends, [], [])
        for sock in readable:
            data = sock.recv(1 << 20)
            if not data:
                open_ends.remove(sock)
                try:
                    ends[sock].shutdown(socket.SHUT_WR)
                except OSError:
                    pass
                continue
            ends[sock].sendall(data)
            if sock is client:
                for _ in range(framer.feed(data)):
                    turns.append(bytearray())
            else:
                turns[-1] += data
    client.close()
    upstream.close()
    if turns[0]:
        raise ValueError('the peer spoke before the client')
    write_recording(args.out, turns[1:])
    return 0


def answering_only():
    # SIGTERM for the main thread alone: taken by a thread of a connection, it would leave the main thread
    # waiting in accept(), its handler never run
    signal.pthread_sigmask(signal.SIG_BLOCK, [signal.SIGTERM])


def serve_one(sock, turns, big_endian):
    answering_only()
    framer = Framer(big_endian)
    answered = 0
    try:
        while True:
            data = sock.recv(1 << 16)
            if not data:
                break
            for _ in range(framer.feed(data)):
                if answered < len(turns) and turns[answered]:
                    sock.sendall(turns[answered])
                answered += 1
    except (OSError, ValueError):
        pass
    finally:
        sock.close()


def serve(args):
    turns = read_recording(args.recording)
    server = listen()
    if args.stdin_eof:
        def watch():
            answering_only()
            sys.stdin.read()
            os.kill(os.getpid(), signal.SIGTERM)
        threading.Thread(target=watch, daemon=True).start()
    while True:
        sock, _ = server.accept()
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        threading.Thread(target=serve_one, args=(sock, turns, args.byte_order == 'big'),
                         daemon=True).start()


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest='mode', required=True)
    sto = sub.add_parser('store')
    sto.add_argument('--rows', type=int, required=True)
    sto.add_argument('--out', required=True)
    rec = sub.add_parser('record')
    rec.add_argument('--upstream', type=int, required=True, help='the peer\'s port')
    rec.add_argument('--out', required=True)
    rec.add_argument('--byte-order', choices=('little', 'big'), default='little')
    srv = sub.add_parser('serve')
    srv.add_argument('recording')
    srv.add_argument('--byte-order', choices=('little', 'big'), default='little')
    srv.add_argument('--stdin-eof', action='store_true')
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    if args.mode == 'store':
        make_store(args.out, args.rows)
        return 0
    return record(args) if args.mode == 'record' else serve(args)


if __name__ == '__main__':
    sys.exit(main())
