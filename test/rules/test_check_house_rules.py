"""The house-rules guard on lines, on small repositories and on a clone of
this checkout: what it reports, what it lets pass, and its exit status."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
GUARD = os.path.join(HERE, 'check_house_rules.py')
CHECKOUT = os.path.dirname(os.path.dirname(HERE))

sys.path.insert(0, HERE)
import check_house_rules  # noqa: E402


def git(cwd, *args):
    subprocess.run(['git', '-c', 'user.name=Rules Test', '-c', 'user.email=rules@example.invalid',
                    '-c', 'init.defaultBranch=main', '-c', 'commit.gpgsign=false'] + list(args),
                   cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def run_guard(root):
    done = subprocess.run([sys.executable, GUARD, '--root', root], stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True)
    return done.returncode, done.stdout


def assert_fails_with(test, root, report):
    """The guard fails on root and prints the report line."""
    status, output = run_guard(root)
    test.assertEqual(status, 1, output)
    test.assertIn(report, output)


class MentionsInALine(unittest.TestCase):
    # (line, the kinds reported): the second half are look-alikes
    CASES = (
        ('as Part 4.114 says', ['a Part']),
        ('see Parts 3 and 4', ['a Part']),
        ('/* Part of the NUMERIC and native pairs */', ['a Part']),
        ('Parts refer to one another by byte offsets', ['a Part']),
        ('TEST_P( CommandTest, SendsThePacketsOfThePartWriters )', ['a Part']),
        ('the part 6.113 table', ['a Part']),
        ('TEST( X, FollowsPart4_114 )', ['a Part']),
        ('# per the spec', ['the spec']),
        ('Spec says so', ['the spec']),
        ('TEST( X, AsTheSpecSays )', ['the spec']),
        ('the specification asks for it', ['the specification']),
        ('taken from piece-02', ['a piece']),
        ('piece 3 describes it', ['a piece']),
        ('see overview.md', ['a piece']),
        ('fixed by issue 55', ['an issue']),
        ('Issue #7 again', ['an issue']),
        ('TEST( X, RegressionOfIssue59 )', ['an issue']),
        ('Invalid authorization specification', []),
        ('"Prepared statement not a cursor-specification"', []),
        ('Invalid cursor specification', []),
        ('Invalid character value for cast specification', []),
        ("Invalid 'odbc.ini' specification. property : [%s]", []),
        ('nor was there a default driver specification.', []),
        ('ZLE_ERRCODE_INVALID_AUTHORIZATION_SPECIFICATION', []),
        ('ZLE_ERRCODE_INVALID_ODBC_INI_SPECIFICATION', []),
        ('static stlBool ztqQuerySpecification( ztqSqlGrammar * aGrammar )', []),
        ('"%-10s" is a format specifier', []),
        ('a conversion specification such as %d', []),
        ("spec = importlib.util.spec_from_loader('bench', loader)", []),
        ('module = importlib.util.module_from_spec(spec)', []),
        ('for file_spec in files:', []),
        ('stlUInt64 sPiece1 = sTop0;', []),
        ('in pieces of eight digits, piece by piece', []),
        ('static stlInt32 cmpStatementIdPartSize( stlUInt8 aFirst, stlBool aIsHighPart )', []),
        ('the partition and its parts', []),
        ('an issue with the socket', []),
        ('Special characters are escaped', []),
    )

    def test_each_line_reports_what_it_mentions(self):
        for line, kinds in self.CASES:
            with self.subTest(line=line):
                self.assertEqual([k for k, _ in check_house_rules.find_mentions(line)], kinds)

    def test_a_look_alike_does_not_cover_a_mention_beside_it(self):
        line = 'Invalid cursor specification, as the specification says'
        self.assertEqual(check_house_rules.find_mentions(line), [('the specification', 'specification')])


class ASmallRepository(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix='house_rules_')
        self.addCleanup(shutil.rmtree, self.root)
        git(self.root, 'init', '-q')

    def write(self, path, text, mode='w'):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, mode) as f:
            f.write(text)

    def commit(self, message='Adds the notes'):
        git(self.root, 'add', '-A')
        git(self.root, 'commit', '-q', '-m', message)

    def test_a_tracked_file_saying_part_4_114_fails_and_passes_once_reworded(self):
        self.write('src/notes.cpp', '/* the checks */\n/* as Part 4.114 asks */\n')
        self.commit()
        assert_fails_with(self, self.root, "src/notes.cpp:2: a Part ('Part')")

        self.write('src/notes.cpp', '/* the checks */\n/* as the protocol asks */\n')
        self.commit('Rewords the notes')
        status, output = run_guard(self.root)
        self.assertEqual(status, 0, output)

    def test_the_working_tree_is_read_not_only_the_commit(self):
        self.write('a.txt', 'clean\n')
        self.commit()
        self.write('a.txt', 'see issue 12\n')
        self.assertEqual(run_guard(self.root)[0], 1)

    def test_an_untracked_file_is_not_read(self):
        self.write('a.txt', 'clean\n')
        self.commit()
        self.write('scratch.txt', 'see issue 12\n')
        self.assertEqual(run_guard(self.root), (0, 'no mention of the design documents or the tracker in %s\n'
                                                    % self.root))

    def test_a_file_name_is_read(self):
        self.write('docs/piece-02-notes.txt', 'clean\n')
        self.commit()
        assert_fails_with(self, self.root, "docs/piece-02-notes.txt: file name: a piece ('piece-02')")

    def test_the_last_commit_message_is_read(self):
        self.write('a.txt', 'clean\n')
        self.commit('Mends the reader\n\nAs issue 55 asked.')
        assert_fails_with(self, self.root, "last commit message:3: an issue ('issue 55')")

    def test_a_binary_file_is_passed_over(self):
        self.write('seed.bin', b'\x00\x01 issue 55 \x00', mode='wb')
        self.commit()
        self.assertEqual(run_guard(self.root)[0], 0)

    def test_a_repository_without_commits_has_its_files_read(self):
        self.write('a.txt', 'the spec says\n')
        git(self.root, 'add', '-A')
        assert_fails_with(self, self.root, "a.txt:1: the spec ('spec')")
        self.assertIn('no commit yet: only the files were read', run_guard(self.root)[1])

    def test_a_shallow_clone_is_read_like_its_origin(self):
        self.write('a.txt', 'clean\n')
        self.commit()
        self.write('a.txt', 'as Part 4.114 asks\n')
        self.commit('Second')
        clone = os.path.join(self.root, 'clone')
        git(self.root, 'clone', '-q', '--depth', '1', 'file://' + self.root, clone)
        assert_fails_with(self, clone, "a.txt:1: a Part ('Part')")

    def test_a_folder_outside_git_is_an_error_of_its_own(self):
        outside = tempfile.mkdtemp(prefix='house_rules_plain_')
        self.addCleanup(shutil.rmtree, outside)
        status, output = run_guard(outside)
        self.assertEqual(status, 2, output)
        self.assertIn('check_house_rules: git rev-parse --is-inside-work-tree', output)


class AFreshCloneOfThisCheckout(unittest.TestCase):
    """What CI sees: a clone with the last commit alone."""

    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix='house_rules_clone_')
        cls.clone = os.path.join(cls.root, 'clone')
        git(cls.root, 'clone', '-q', '--depth', '1', 'file://' + CHECKOUT, cls.clone)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root)

    def test_passes_as_committed_and_fails_once_a_tracked_file_says_part_4_114(self):
        status, output = run_guard(self.clone)
        self.assertEqual(status, 0, output)

        readme = os.path.join(self.clone, 'README.md')
        with open(readme, 'a') as f:
            f.write('\nThe reader follows Part 4.114.\n')
        with open(readme) as f:
            last = len(f.read().splitlines())
        assert_fails_with(self, self.clone, "README.md:%d: a Part ('Part')" % last)


if __name__ == '__main__':
    unittest.main()
