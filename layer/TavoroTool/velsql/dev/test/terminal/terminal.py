#!/usr/bin/env python3
"""velsql at a terminal, typed at as a person would: the program runs in a
tmux pane against the test peer through the linked driver, keys go in with
send-keys and the screen comes back with capture-pane.

    terminal.py --velsql PATH [--keep]

Checked, in one session:
- the password typed at "Enter password: " is not shown;
- continuation lines are numbered, right-aligned under the prompt;
- Ctrl-C while a command spans several lines drops it: a fresh prompt
  follows, the next command is numbered from 1 again and the dropped one
  never reaches the server;
- with --enable-color the header is bold and odd rows are painted;
- \\quit ends the program with status 0.

Exit code 77 means tmux is not available here.
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, '..', '..', '..', '..', '..', '..'))
PEER = os.path.join(REPO, 'test', 'peer', 'peer.py')

SKIP = 77
USER = 'U1'
PASSWORD = 'Hush7Word'
PROMPT = 'velSQL>'
PROMPT_RX = re.escape(PROMPT)
WAIT = 30.0          # seconds for any one thing to show up on the screen
POLL = 0.05
GUARD = 600          # seconds after which the tmux server ends itself

ESC = '\x1b'


class Failure(Exception):
    pass


class Terminal:
    """One tmux server on a private socket, one session holding velsql."""

    def __init__(self, tmp):
        self.socket = os.path.join(tmp, 'tmux.sock')
        self.session = 'velsql-terminal-%d' % os.getpid()
        self.started = False

    def tmux(self, *args, check=True):
        proc = subprocess.run(['tmux', '-S', self.socket, '-f', '/dev/null'] + list(args),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if check and proc.returncode != 0:
            raise Failure('tmux %s failed: %s' % (' '.join(args), proc.stderr.strip()))
        return proc.stdout

    def start(self, command, env):
        subprocess.run(['tmux', '-S', self.socket, '-f', '/dev/null', 'new-session', '-d',
                        '-s', self.session, '-x', '160', '-y', '60', command],
                       env=env, check=True, stdout=subprocess.DEVNULL)
        self.started = True
        # keep the screen after the program ended, for the last checks
        self.tmux('set-option', '-t', self.session, 'remain-on-exit', 'on')
        # should this script be killed outright, the server still goes away
        self.tmux('new-window', '-d', '-t', self.session,
                  "sleep %d; tmux -S '%s' kill-server" % (GUARD, self.socket))

    def type(self, text):
        # as hexadecimal bytes: tmux would take a trailing ";" for its own
        self.tmux('send-keys', '-t', self.session, '-H',
                  *('%02x' % b for b in text.encode('utf-8')))

    def key(self, name):
        self.tmux('send-keys', '-t', self.session, name)

    def line(self, text):
        self.type(text)
        self.key('Enter')

    def screen(self, colours=False):
        args = ['capture-pane', '-p', '-J', '-S', '-', '-t', self.session]
        if colours:
            args.insert(2, '-e')
        return self.tmux(*args)

    def wait_for(self, what, test, colours=False):
        """Polls the screen until test(screen) is true; returns the screen."""
        deadline = time.monotonic() + WAIT
        while True:
            text = self.screen(colours)
            if test(text):
                return text
            if time.monotonic() > deadline:
                raise Failure('timed out after %.0f s waiting for %s; the screen was:\n%s'
                              % (WAIT, what, plain(text)))
            time.sleep(POLL)

    def wait_input_line(self, what, pattern):
        """Waits until the line the cursor is on (the last one written) matches."""
        rx = re.compile(pattern)

        def last_matches(screen):
            lines = [l for l in screen.rstrip('\n').splitlines() if l.strip()]
            return bool(lines) and rx.fullmatch(lines[-1].rstrip()) is not None
        return self.wait_for(what, last_matches)

    def kill(self):
        if self.started:
            self.tmux('kill-server', check=False)


def plain(text):
    return re.sub(ESC + r'\[[0-9;]*m', '', text)


def line_styles(text):
    """For each line of a screen captured with its escape sequences: the
    plain text and the attributes in force at its first character (an
    attribute set on one line holds on the next until it is changed)."""
    state = {'bold': False, 'reverse': False, 'fg': None}
    styles = []
    for line in text.split('\n'):
        first = None
        pos = 0
        while pos < len(line):
            m = re.match(ESC + r'\[([0-9;]*)m', line[pos:])
            if m:
                codes = m.group(1).split(';') if m.group(1) else ['0']
                i = 0
                while i < len(codes):
                    c = codes[i]
                    if c in ('', '0'):
                        state = {'bold': False, 'reverse': False, 'fg': None}
                    elif c == '1':
                        state['bold'] = True
                    elif c == '22':
                        state['bold'] = False
                    elif c == '7':
                        state['reverse'] = True
                    elif c == '27':
                        state['reverse'] = False
                    elif c == '39':
                        state['fg'] = None
                    elif c in ('38', '48'):
                        if c == '38':
                            state['fg'] = ';'.join(codes[i:i + 3])
                        i += 2
                    elif len(c) == 2 and c[0] in '39' and c[1] in '01234567':
                        state['fg'] = c
                    i += 1
                pos += m.end()
                continue
            if first is None:
                first = dict(state)
            pos += 1
        styles.append((plain(line), first or dict(state)))
    return styles


def start_peer(tmp):
    log = os.path.join(tmp, 'commands.log')
    proc = subprocess.Popen(
        [sys.executable, PEER, '--port', '0', '--db', os.path.join(tmp, 'store.db'),
         '--user', '%s=%s' % (USER, PASSWORD), '--log', log, '--violations', os.path.join(tmp, 'violations.log')],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
        env=dict(os.environ, PYTHONDONTWRITEBYTECODE='1'))
    port = proc.stdout.readline().strip()
    if not port.isdigit():
        proc.kill()
        proc.wait()
        raise Failure('the test peer did not start')
    return proc, port, log


def check(condition, message, screen=''):
    if not condition:
        raise Failure(message + ('\nthe screen was:\n' + plain(screen) if screen else ''))


def run(velsql, tmp, term):
    peer, port, log = start_peer(tmp)
    try:
        ini = os.path.join(tmp, 'odbc.ini')
        with open(ini, 'w') as f:
            f.write('[VELLUMBASE]\nHOST=127.0.0.1\nPORT=%s\n' % port)
        status = os.path.join(tmp, 'status')
        env = {k: v for k, v in os.environ.items() if not k.startswith('VELLUMBASE_')}
        env.update({'ODBCINI': ini, 'ODBCSYSINI': tmp, 'HOME': tmp, 'TERM': 'xterm'})
        # the user name on the command line, the password asked for
        command = "'%s' %s --enable-color; echo \"velsql exit status $?\" > '%s'" % (
            velsql, USER, status)
        term.start(command, env)

        # the password is not echoed
        term.wait_input_line('the password prompt', r'Enter password:')
        term.type(PASSWORD)
        term.key('Enter')
        screen = term.wait_input_line('the first prompt', PROMPT_RX)
        check(PASSWORD not in screen, 'the password was shown on the screen', screen)

        # continuation lines carry their number, right-aligned under the prompt
        width = len(PROMPT)
        term.line("SELECT 'FIRST' AS MARK,")
        term.wait_input_line('continuation line 2', r'%*d' % (width, 2))
        term.line('1 AS N')
        term.wait_input_line('continuation line 3', r'%*d' % (width, 3))
        term.line('FROM DUAL;')
        screen = term.wait_input_line('the prompt after the three-line statement', PROMPT_RX)
        check(re.search(r'^FIRST +1 *$', screen, re.M), 'the statement gave no result', screen)
        for number, text in ((2, '1 AS N'), (3, 'FROM DUAL;')):
            check(re.search(r'^%*d %s *$' % (width, number, re.escape(text)), screen, re.M),
                  'line %d was not shown as "%*d %s"' % (number, width, number, text), screen)

        # Ctrl-C while a command is being gathered drops it
        term.line("SELECT 'DROPPED' AS MARK")
        term.wait_input_line('line 2 of the command to drop', r'%*d' % (width, 2))
        term.line('FROM DUAL')
        term.wait_input_line('line 3 of the command to drop', r'%*d' % (width, 3))
        term.key('C-c')
        # the command goes at once: a fresh first prompt, nothing to complete first
        term.wait_input_line('a fresh prompt after Ctrl-C', PROMPT_RX)
        # had the text been kept, this would complete "SELECT 'DROPPED' ..."
        term.line("SELECT 'KEPT' AS MARK")
        term.wait_input_line('line 2 of the command after Ctrl-C', r'%*d' % (width, 2))
        term.line('FROM DUAL;')
        screen = term.wait_input_line('the prompt after the command after Ctrl-C', PROMPT_RX)
        check(re.search(r'^KEPT *$', screen, re.M), 'the command after Ctrl-C gave no result',
              screen)
        check(not re.search(r'^DROPPED *$', screen, re.M),
              'the command dropped by Ctrl-C printed a result', screen)
        check(not re.search(r'^ERR-', screen, re.M), 'an error was printed around Ctrl-C', screen)

        # colour: a bold header, odd rows in reverse video and yellow
        term.line("SELECT 'ROW0' AS PAINTED FROM DUAL UNION ALL SELECT 'ROW1' FROM DUAL;")
        term.wait_input_line('the prompt after the painted rows', PROMPT_RX)
        coloured = term.screen(colours=True)
        styles = line_styles(coloured)

        def style(marker):
            found = [st for text, st in styles if text.startswith(marker)]
            check(found, 'no line starts with %r' % marker, coloured)
            return found[-1]

        header, even, odd = style('PAINTED'), style('ROW0'), style('ROW1')
        check(header['bold'], 'the header is not bold: %r' % header, coloured)
        check(not even['reverse'] and even['fg'] is None and not even['bold'],
              'the even row is painted: %r' % even, coloured)
        check(odd['reverse'] and odd['fg'] == '33',
              'the odd row is not in reverse video and yellow: %r' % odd, coloured)

        # \quit ends with status 0
        term.line('\\quit')
        deadline = time.monotonic() + WAIT
        while not os.path.exists(status) or not open(status).read().endswith('\n'):
            if time.monotonic() > deadline:
                raise Failure('velsql did not end after \\quit; the screen was:\n%s'
                              % plain(term.screen()))
            time.sleep(POLL)
        text = open(status).read().strip()
        check(text == 'velsql exit status 0', 'after \\quit: %s' % text, term.screen())
        screen = term.screen()
        check('ERROR: AddressSanitizer' not in screen and 'runtime error:' not in screen,
              'the sanitizers reported a fault', screen)
    finally:
        peer.terminate()
        try:
            peer.wait(10)
        except subprocess.TimeoutExpired:
            peer.kill()
            peer.wait()

    with open(log) as f:
        sent = f.read()
    violations = os.path.join(tmp, 'violations.log')
    if os.path.exists(violations):
        with open(violations) as f:
            check(f.read() == '', 'the test peer saw protocol violations:\n' + open(violations).read())
    check('KEPT' in sent, 'the command log of the peer does not hold the kept statement:\n' + sent)
    check('DROPPED' not in sent, 'the statement dropped by Ctrl-C reached the server:\n' + sent)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--velsql', required=True)
    parser.add_argument('--keep', action='store_true', help='keep the temporary directory')
    args = parser.parse_args()

    if shutil.which('tmux') is None:
        print('skipped: tmux is not installed')
        return SKIP

    velsql = os.path.abspath(args.velsql)
    # a termination goes through the same clean-up as a failure
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    signal.signal(signal.SIGHUP, lambda *_: sys.exit(1))
    tmp = tempfile.mkdtemp(prefix='velsql-terminal-')
    term = Terminal(tmp)
    try:
        run(velsql, tmp, term)
    except Failure as e:
        print('FAIL: %s' % e)
        return 1
    finally:
        term.kill()
        if args.keep:
            print('kept %s' % tmp)
        else:
            shutil.rmtree(tmp, ignore_errors=True)
    print('ok')
    return 0


if __name__ == '__main__':
    sys.exit(main())
