#!/usr/bin/env python3
"""Fails when the tree points at the design documents or the tracker.

The code, its comments, tests, file names and commit messages speak for
themselves: none of them points at a design document, at one of its
numbered sections, at the file it is kept in, or at a tracker entry.  This
reads every file git tracks (as it stands in the working tree, by name
and by text) and the message of the last commit, and prints one line per
mention it finds.

A few words of libraries and of ODBC only look alike (SQLSTATE texts, a
term of the SQL grammar, printf's name for "%d", Python's module loader):
the short list below allows them.

The words looked for are kept in ROT13 below, so that the guard does not
write out what it forbids and passes its own check.

Usage: check_house_rules.py [--root DIR]
Exit status: 0 when nothing is found, 1 when something is, 2 when git
cannot list the tree (the build needs git, so this needs it too).
"""

import argparse
import codecs
import os
import re
import subprocess
import sys

def _plain(aText):
    return codecs.decode(aText, 'rot13')


# The words, by what they name: a numbered section, the documents' short
# and long names, one of the files they are kept in and the one beside
# them, and an entry of the tracker.
SECTION = _plain('Cneg')
SHORT = _plain('fcrp')
LONG = _plain('fcrpvsvpngvba')
FILE = _plain('cvrpr')
OVERVIEW = _plain('bireivrj')
ENTRY = _plain('vffhr')

# What a mention looks like.  Each pattern is one kind, with the name the
# report gives it.
MENTIONS = (
    # the capitalised word alone, in a sentence or in a name, or followed
    # by a section number in any case; an ordinary word of that spelling
    # is written in lower case
    ('a section number', re.compile(r'\b{S}s?\b'
                                    r'|[Tt]he_?{S}s?(?![a-z])'
                                    r'|{S}s?_?\d+[._]\d+'
                                    r'|(?i:\b{s}s?[-_ ]?\d+(?:[._]\d+)+)'.format(S=SECTION, s=SECTION.lower()))),
    # the short name as a word, or in a name after "the"
    ('a short name', re.compile(r'(?i:\b{s}s?\b)|[Tt]he_?{S}s?(?![a-z])'.format(s=SHORT, S=SHORT.capitalize()))),
    # the long name anywhere, identifiers included; the look-alikes are allowed below
    ('the documents by name', re.compile(r'(?i){l}s?'.format(l=LONG))),
    # a numbered file of the documents, and the one beside them
    ('a document file', re.compile(r'(?i)\b{f}s?[-_ (]*\d+|\b{o}\.md\b'.format(f=FILE, o=OVERVIEW))),
    # an entry of the tracker by its number, in a sentence or in a name
    ('a tracker entry', re.compile(r'(?i:\b{e}s?[-_ #]*\d+)|{E}s?_?\d+'.format(e=ENTRY, E=ENTRY.capitalize()))),
)

# Words that only look like a mention.  A mention is allowed when it lies
# within a match of one of these on the same line.
ALLOWED = tuple(re.compile(p.format(l=LONG, s=SHORT)) for p in (
    # SQLSTATE texts of ODBC and the error codes named after them
    r'(?i)authori[sz]ation[ _-]{l}',
    r'(?i)cursor[ _-]{l}',
    r'(?i)cast[ _-]{l}',
    r'(?i)driver[ _-]{l}',
    r"(?i)ini'?[ _-]{l}",
    # a term of the SQL grammar
    r'(?i)query[ _-]?{l}',
    # printf's name for "%d"
    r'(?i)conversion[ _-]{l}s?',
    # Python's module loading
    r'\b{s} = importlib\.util\.{s}_from_\w+\(',
    r'importlib\.util\.module_from_{s}\({s}\)',
    r'\b{s}\.loader\b',
))


# Every mention holds one of these words: most lines and files are passed
# on by this one search.
ROOTS = re.compile('(?i)' + '|'.join((SECTION, SHORT, FILE, ENTRY, OVERVIEW)))


def find_mentions(line):
    """The (kind, text) of every mention in one line of text."""
    if not ROOTS.search(line):
        return []
    allowed = [m.span() for p in ALLOWED for m in p.finditer(line)]
    found = []
    for kind, pattern in MENTIONS:
        for m in pattern.finditer(line):
            if not any(start <= m.start() and m.end() <= end for start, end in allowed):
                found.append((kind, m.group()))
    return found


def check_text(where, text):
    """Report lines ("where:line: ...") for every mention in a text."""
    reports = []
    line_end = -1
    for root in ROOTS.finditer(text):
        if root.start() <= line_end:
            continue                    # that line is done
        line_start = text.rfind('\n', 0, root.start()) + 1
        line_end = text.find('\n', root.start())
        if line_end < 0:
            line_end = len(text)
        line = text[line_start:line_end]
        number = text.count('\n', 0, line_start) + 1
        for kind, word in find_mentions(line):
            reports.append('%s:%d: %s (%r): %s' % (where, number, kind, word, line.strip()[:160]))
    return reports


class GitError(Exception):
    pass


def git(root, *args):
    try:
        done = subprocess.run(['git', '-C', root] + list(args), stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE)
    except FileNotFoundError:
        raise GitError('git is not installed: the check reads the tree through it')
    if done.returncode != 0:
        raise GitError('git %s in %s failed: %s' % (' '.join(args), root,
                                                     done.stderr.decode(errors='replace').strip()))
    return done.stdout


def last_commit_message(root):
    """The message of HEAD, or None in a repository without commits."""
    try:
        git(root, 'rev-parse', '--verify', '--quiet', 'HEAD')
    except GitError:
        return None
    return git(root, 'log', '-1', '--format=%B', 'HEAD').decode('utf-8', errors='replace')


def check_tree(root):
    """Report lines for the tracked files and the last commit message."""
    reports = []
    for raw in git(root, 'ls-files', '-z').split(b'\0'):
        if not raw:
            continue
        path = raw.decode('utf-8', errors='replace')
        for kind, word in find_mentions(path):
            reports.append('%s: file name: %s (%r)' % (path, kind, word))
        full = os.path.join(root, path)
        # a link's target is not this file's text; a file deleted in the
        # working tree has none
        if os.path.islink(full) or not os.path.isfile(full):
            continue
        with open(full, 'rb') as f:
            data = f.read()
        if b'\0' in data:
            continue                    # binary: fuzz seeds and the like
        reports += check_text(path, data.decode('utf-8', errors='replace'))

    message = last_commit_message(root)
    if message is None:
        print('no commit yet: only the files were read')
    else:
        reports += check_text('last commit message', message)
    return reports


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--root', default=os.getcwd(), help='the checkout to read (default: here)')
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    try:
        git(root, 'rev-parse', '--is-inside-work-tree')
        reports = check_tree(root)
    except GitError as e:
        print('check_house_rules: %s' % e, file=sys.stderr)
        return 2
    for line in reports:
        print(line)
    if reports:
        print('%d mention(s) of the design documents or the tracker: reword them' % len(reports))
        return 1
    print('no mention of the design documents or the tracker in %s' % root)
    return 0


if __name__ == '__main__':
    sys.exit(main())
