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
from check_house_rules import _plain  # noqa: E402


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
    # (line, the kinds reported): the second half are look-alikes.  The
    # lines are kept in ROT13, as the guard keeps its words.
    CASES = (
        (_plain('nf Cneg 4.114 fnlf'), ['a section number']),
        (_plain('frr Cnegf 3 naq 4'), ['a section number']),
        (_plain('/* Cneg bs gur AHZREVP naq angvir cnvef */'), ['a section number']),
        (_plain('Cnegf ersre gb bar nabgure ol olgr bssfrgf'), ['a section number']),
        (_plain('GRFG_C( PbzznaqGrfg, FraqfGurCnpxrgfBsGurCnegJevgref )'), ['a section number']),
        (_plain('gur cneg 6.113 gnoyr'), ['a section number']),
        (_plain('GRFG( K, SbyybjfCneg4_114 )'), ['a section number']),
        (_plain('# cre gur fcrp'), ['a short name']),
        (_plain('Fcrp fnlf fb'), ['a short name']),
        (_plain('GRFG( K, NfGurFcrpFnlf )'), ['a short name']),
        (_plain('gur fcrpvsvpngvba nfxf sbe vg'), ['the documents by name']),
        (_plain('gnxra sebz cvrpr-02'), ['a document file']),
        (_plain('cvrpr 3 qrfpevorf vg'), ['a document file']),
        (_plain('    Cvrpr( 1, fPGlcr, 1000 );'), ['a document file']),
        (_plain('frr bireivrj.zq'), ['a document file']),
        (_plain('svkrq ol vffhr 55'), ['a tracker entry']),
        (_plain('Vffhr #7 ntnva'), ['a tracker entry']),
        (_plain('GRFG( K, ErterffvbaBsVffhr59 )'), ['a tracker entry']),
        (_plain('Vainyvq nhgubevmngvba fcrpvsvpngvba'), []),
        (_plain('"Cercnerq fgngrzrag abg n phefbe-fcrpvsvpngvba"'), []),
        (_plain('Vainyvq phefbe fcrpvsvpngvba'), []),
        (_plain('Vainyvq punenpgre inyhr sbe pnfg fcrpvsvpngvba'), []),
        (_plain("Vainyvq 'bqop.vav' fcrpvsvpngvba. cebcregl : [%f]"), []),
        (_plain('abe jnf gurer n qrsnhyg qevire fcrpvsvpngvba.'), []),
        (_plain('MYR_REEPBQR_VAINYVQ_NHGUBEVMNGVBA_FCRPVSVPNGVBA'), []),
        (_plain('MYR_REEPBQR_VAINYVQ_BQOP_VAV_FCRPVSVPNGVBA'), []),
        (_plain('fgngvp fgyObby mgdDhrelFcrpvsvpngvba( mgdFdyTenzzne * nTenzzne )'), []),
        (_plain('"%-10f" vf n sbezng fcrpvsvre'), []),
        (_plain('n pbairefvba fcrpvsvpngvba fhpu nf %q'), []),
        (_plain("fcrp = vzcbegyvo.hgvy.fcrp_sebz_ybnqre('orapu', ybnqre)"), []),
        (_plain('zbqhyr = vzcbegyvo.hgvy.zbqhyr_sebz_fcrp(fcrp)'), []),
        (_plain('sbe svyr_fcrp va svyrf:'), []),
        (_plain('fgyHVag64 fCvrpr1 = fGbc0;'), []),
        (_plain('    ErnqCvrpr( 1, fPGlcr, 1000 );'), []),
        (_plain('va cvrprf bs rvtug qvtvgf, cvrpr ol cvrpr'), []),
        (_plain('fgngvp fgyVag32 pzcFgngrzragVqCnegFvmr( fgyHVag8 nSvefg, fgyObby nVfUvtuCneg )'), []),
        (_plain('gur cnegvgvba naq vgf cnegf'), []),
        (_plain('na vffhr jvgu gur fbpxrg'), []),
        (_plain('Fcrpvny punenpgref ner rfpncrq'), []),
    )

    def test_each_line_reports_what_it_mentions(self):
        for line, kinds in self.CASES:
            with self.subTest(line=line):
                self.assertEqual([k for k, _ in check_house_rules.find_mentions(line)], kinds)

    def test_a_look_alike_does_not_cover_a_mention_beside_it(self):
        line = _plain('Vainyvq phefbe fcrpvsvpngvba, nf gur fcrpvsvpngvba fnlf')
        self.assertEqual(check_house_rules.find_mentions(line), [('the documents by name', _plain('fcrpvsvpngvba'))])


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

    def test_a_tracked_file_naming_a_section_fails_and_passes_once_reworded(self):
        self.write('src/notes.cpp', '/* the checks */\n' + _plain('/* nf Cneg 4.114 nfxf */\n'))
        self.commit()
        assert_fails_with(self, self.root, "src/notes.cpp:2: a section number ('%s')" % _plain('Cneg'))

        self.write('src/notes.cpp', '/* the checks */\n/* as the protocol asks */\n')
        self.commit('Rewords the notes')
        status, output = run_guard(self.root)
        self.assertEqual(status, 0, output)

    def test_the_working_tree_is_read_not_only_the_commit(self):
        self.write('a.txt', 'clean\n')
        self.commit()
        self.write('a.txt', _plain('frr vffhr 12\n'))
        self.assertEqual(run_guard(self.root)[0], 1)

    def test_an_untracked_file_is_not_read(self):
        self.write('a.txt', 'clean\n')
        self.commit()
        self.write('scratch.txt', _plain('frr vffhr 12\n'))
        self.assertEqual(run_guard(self.root), (0, 'no mention of the design documents or the tracker in %s\n'
                                                    % self.root))

    def test_a_file_name_is_read(self):
        name = _plain('qbpf/cvrpr-02-abgrf.gkg')
        self.write(name, 'clean\n')
        self.commit()
        assert_fails_with(self, self.root, "%s: file name: a document file ('%s')" % (name, _plain('cvrpr-02')))

    def test_the_last_commit_message_is_read(self):
        self.write('a.txt', 'clean\n')
        self.commit(_plain('Zraqf gur ernqre\n\nNf vffhr 55 nfxrq.'))
        assert_fails_with(self, self.root, "last commit message:3: a tracker entry ('%s')" % _plain('vffhr 55'))

    def test_a_binary_file_is_passed_over(self):
        self.write('seed.bin', b'\x00\x01 ' + _plain('vffhr 55').encode() + b' \x00', mode='wb')
        self.commit()
        self.assertEqual(run_guard(self.root)[0], 0)

    def test_a_repository_without_commits_has_its_files_read(self):
        self.write('a.txt', _plain('gur fcrp fnlf\n'))
        git(self.root, 'add', '-A')
        assert_fails_with(self, self.root, "a.txt:1: a short name ('%s')" % _plain('fcrp'))
        self.assertIn('no commit yet: only the files were read', run_guard(self.root)[1])

    def test_a_shallow_clone_is_read_like_its_origin(self):
        self.write('a.txt', 'clean\n')
        self.commit()
        self.write('a.txt', _plain('nf Cneg 4.114 nfxf\n'))
        self.commit('Second')
        clone = os.path.join(self.root, 'clone')
        git(self.root, 'clone', '-q', '--depth', '1', 'file://' + self.root, clone)
        assert_fails_with(self, clone, "a.txt:1: a section number ('%s')" % _plain('Cneg'))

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

    def test_passes_as_committed_and_fails_once_a_tracked_file_names_a_section(self):
        status, output = run_guard(self.clone)
        self.assertEqual(status, 0, output)

        readme = os.path.join(self.clone, 'README.md')
        with open(readme, 'a') as f:
            f.write(_plain('\nGur ernqre sbyybjf Cneg 4.114.\n'))
        with open(readme) as f:
            last = len(f.read().splitlines())
        assert_fails_with(self, self.clone, "README.md:%d: a section number ('%s')" % (last, _plain('Cneg')))


if __name__ == '__main__':
    unittest.main()
