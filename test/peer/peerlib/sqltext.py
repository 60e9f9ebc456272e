"""The peer's reading of SQL text, in one place.

- The scanner: the text cut into tokens as the dialect's scanner cuts it, by
  its table of rules: at each place the longest text that a rule matches, the
  earlier rule on a tie. Comments are "--" and "//" to the end of the line and
  "/*" (not followed by "+") to the first "*/"; "/*+" opens an optimizer hint
  whose content is tokens up to the "*/" that ends it; a literal doubles its
  quote, a quoted name has no escape; a quote that opens nothing complete and
  an unclosed "/*" are code. On top of it: which parts of a text are code,
  literals, quoted names and comments (a hint is a comment to everything
  here), the tokens of the code, and the host-variable references and '?'
  markers, none of them inside a hint.
- The type names a declaration may spell, in one table: each spelling, the
  type's name in the dictionary and the type its values travel in.
- Declared types read in any spacing and letter case the grammar allows.

The references must be those that the driver's reader (zliSqlText.cpp) and
velsql's classifier (ztqSqlParser.cpp) find: test/sqltext/parameter_counts.txt
holds the texts the three are held to.
"""
import collections
import itertools
import re
import threading

from . import images as im

# ---------------------------------------------------------------- the scanner

_BLANKS = ' \t\n\x0b\x0c\r'
# The dialect's digits and the letters it folds are ASCII's alone: Python's \d, \s and str.upper() know
# more (an Arabic-Indic digit, a dotless i that upper() makes an I).
_ASCII_CAPITALS = str.maketrans('abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')


def asciiUpper(aText):
    """The text with its ASCII letters in capitals and every other character as it is, as the dialect
    folds an unquoted name or a keyword."""
    return aText.upper() if aText.isascii() else aText.translate(_ASCII_CAPITALS)

# a letter, "_" or any character beyond ASCII, then those, digits and "$"
_WORD = r'[A-Za-z_\x80-\U0010ffff][A-Za-z0-9_$\x80-\U0010ffff]*'
_HEX_DIGIT = '[0-9A-Fa-f]'

# The rules the peer tells apart, in the scanner's order: (rank, kind, pattern, the bytes it may start with).
# A rule with a 'taken' group takes only that group: the text after it (its trailing context) is read again.
_RULES = (
    (1, 'op', r'\.\.', '.'),
    (2, 'hint', r'/\*\+', '/'),
    (3, 'hintend', r'\*/', '*'),
    (4, 'comment', r'--[^\n]*', '-'),
    (5, 'comment', r'//[^\n]*', '/'),
    (6, 'comment', r'/\*(?!\+).*?\*/', '/'),
    (24, 'op', r'\?\?\(', '?'),
    (25, 'op', r'\?\?\)', '?'),
    (26, 'colon', r':', ':'),
    # "_" alone is no word to the scanner, but names a host variable as a word does
    (28, 'word', r'_', '_'),
    (29, 'mark', r'\?', '?'),
    (46, 'assign', r':=', ':'),
    (47, 'space', '[%s]+' % _BLANKS, _BLANKS),
    (48, 'num', r'(?:[0-9]+\.[0-9]*|\.[0-9]+|[0-9]+)[eE][+-]?[0-9]+', '0123456789.'),
    (49, 'num', r'(?P<taken>[0-9]+)\.\.', '0123456789'),
    (50, 'num', r'[0-9]+\.[0-9]*|\.[0-9]+', '0123456789.'),
    (51, 'num', r'[0-9]+', '0123456789'),
    (52, 'word', _WORD, None),
    (53, 'str', r"'[^']*(?:''[^']*)*'", "'"),
    (54, 'qname', r'"[^"]*"', '"'),
    (55, 'hex', r"[xX]'(?:'|(?:[{0}]*{1}[{0}]*{1})+[{0}]*')".format(_BLANKS, _HEX_DIGIT), 'xX'),
    (56, 'other', r'.', None),
)
_COMPILED = tuple((r, k, re.compile(p, re.S), f) for r, k, p, f in _RULES)
_RULES_BY_FIRST = {}

# What the readers have done since the peer started, for the tests and the benchmark that hold them to
# reading a statement once: 'passes' over a whole text by the rule table, and 'tokens' read in them.
STATS = {'passes': 0, 'tokens': 0}


def _rulesFor(aChar):
    """The rules that may match at a place starting with aChar."""
    sRules = _RULES_BY_FIRST.get(aChar)
    if sRules is None:
        sRules = tuple(r for r in _COMPILED if r[3] is None or aChar in r[3])
        _RULES_BY_FIRST[aChar] = sRules
    return sRules


_SPACE_RE = re.compile('[%s]+' % _BLANKS)
_LINE_RE = re.compile(r'[^\n]*')
_WORD_RE = re.compile(_WORD)
# the bytes that start no token but rule 56's single byte
_OTHER_ONLY = frozenset(chr(c) for c in range(128)) - set(_BLANKS) - set(
    ''.join(f for _, _, _, f in _RULES if f)) - set('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_')
# the bytes that start a token of another rule than the word's and rule 56's: any other starts a word
_MANY_RULES = frozenset(''.join(f for _, _, _, f in _RULES if f)) | _OTHER_ONLY | set(_BLANKS)


class _Scanner:
    """Reads the tokens of one text from left to right. The rule table, tried rule by rule, is the slow
    road (byRules); tokenAt takes the quick one where a byte's rules leave no choice, and finds the end
    of a comment by a search for the next "*/" that serves every "/*" before it, so that many unclosed
    ones cost one search and the text is read in linear time. The two roads give the same tokens."""

    def __init__(self, aText):
        self.mText = aText
        self.mCloseFrom = -1          # where the last search for "*/" started
        self.mClose = -1              # what it found: the index of "*/", or -1 for none

    def _closeAfter(self, aPos):
        if self.mCloseFrom < 0 or aPos > self.mClose >= 0:
            self.mCloseFrom, self.mClose = aPos, self.mText.find('*/', aPos)
        elif aPos < self.mCloseFrom:
            return self.mText.find('*/', aPos)        # read out of order: no memory of it
        return self.mClose

    def tokenAt(self, aPos):
        """(kind, end) of the token at aPos, which is inside the text."""
        STATS['tokens'] += 1
        sText = self.mText
        sChar = sText[aPos]
        if sChar in _BLANKS:
            return 'space', _SPACE_RE.match(sText, aPos).end()
        if sChar in _OTHER_ONLY:
            return 'other', aPos + 1
        if sChar not in _MANY_RULES:
            return 'word', _WORD_RE.match(sText, aPos).end()
        if sChar == '/':
            # rules 2, 5 and 6, else rule 56
            if sText.startswith('/*+', aPos):
                return 'hint', aPos + 3
            if sText.startswith('//', aPos):
                return 'comment', _LINE_RE.match(sText, aPos).end()
            if sText.startswith('/*', aPos):
                sClose = self._closeAfter(aPos + 2)
                if sClose >= 0:
                    return 'comment', sClose + 2
            return 'other', aPos + 1
        return self.byRules(aPos, False)

    def byRules(self, aPos, aCount=True):
        """(kind, end) of the token at aPos as the rule table gives it: the longest match, the earlier
        rule on a tie."""
        if aCount:
            STATS['tokens'] += 1
        sText = self.mText
        sBest = None                 # (length, -rank, kind, end)
        for sRank, sKind, sPattern, _ in _rulesFor(sText[aPos]):
            sMatch = sPattern.match(sText, aPos)
            if sMatch is None or sMatch.end() == aPos:
                continue
            sCandidate = (sMatch.end() - aPos, -sRank, sKind,
                          sMatch.end('taken') if 'taken' in sPattern.groupindex else sMatch.end())
            if sBest is None or sCandidate[:2] > sBest[:2]:
                sBest = sCandidate
        return sBest[2], sBest[3]


def _scan(aText):
    STATS['passes'] += 1
    sScanner = _Scanner(aText)
    sTokens = []
    sPos = 0
    while sPos < len(aText):
        sKind, sEnd = sScanner.tokenAt(sPos)
        sTokens.append((sKind, sPos, sEnd))
        sPos = sEnd
    return sTokens


CODE, STRING, NAME, COMMENT = 'code', 'string', 'name', 'comment'


class Reading:
    """One text read once: its tokens, and what every rule of the peer asks of them, each worked out
    from the tokens when first asked for."""

    def __init__(self, aText):
        self.mText = aText
        self.mTokens = _scan(aText)   # (kind, start, end), the space and comments among them
        self.mIndex = None            # start -> index of its token
        self.mHintEnds = None         # index of a hint's start token -> index after its last token
        self.mPieces = None
        self.mReferences = None
        self.mCode = None             # the tokens of tokenize(), or the ScanError it raises
        self.mPlain = None            # the text with each comment one blank
        self.mSqliteNames = {}        # quote -> the text with its quoted names as SQLite takes names
        self.mKept = {}               # what another module works out from the text once, by that module's key

    def indexAt(self, aPos):
        """The index of the token that starts at aPos, or None when none does."""
        if self.mIndex is None:
            self.mIndex = {t[1]: i for i, t in enumerate(self.mTokens)}
        return self.mIndex.get(aPos)

    def hintEnds(self):
        """For each optimizer hint, the index of its "/*+" token and the index after its "*/" (or after
        the last token, when it has no end)."""
        if self.mHintEnds is None:
            self.mHintEnds = {}
            sStart = None
            for i, (sKind, _, _) in enumerate(self.mTokens):
                if sKind == 'hint' and sStart is None:
                    sStart = i
                elif sKind == 'hintend' and sStart is not None:
                    self.mHintEnds[sStart] = i + 1
                    sStart = None
            if sStart is not None:
                self.mHintEnds[sStart] = len(self.mTokens)
        return self.mHintEnds

    def unclosedHint(self):
        """The offset of a hint that runs to the end of the text without its "*/", or None."""
        for sStart, sEnd in self.hintEnds().items():
            if sEnd == len(self.mTokens) and self.mTokens[-1][0] != 'hintend':
                return self.mTokens[sStart][1]
        return None

    def unclosedComment(self):
        """The offset of a "/*" outside hints that no "*/" closes, or None: the scanner reads it as "/"
        and "*", where SQLite would take the rest of the text for a comment."""
        sText = self.mText
        for sKind, sStart, sEnd in self.spans():
            if sKind == 'other' and sText[sStart] == '/' and sText.startswith('*', sEnd):
                return sStart
        return None

    def spans(self):
        """(kind, start, end) of the tokens, a hint one span of kind 'hint' from its "/*+" through its end."""
        sHints = self.hintEnds()
        i = 0
        while i < len(self.mTokens):
            sKind, sStart, sEnd = self.mTokens[i]
            if i in sHints:
                sNext = sHints[i]
                yield 'hint', sStart, self.mTokens[sNext - 1][2]
                i = sNext
                continue
            yield sKind, sStart, sEnd
            i += 1

    def pieces(self):
        if self.mPieces is None:
            sText = self.mText
            sPieces = []
            sCode = []                # the stretch of code being gathered
            for sKind, sFrom, sTo in self.spans():
                if sKind in ('comment', 'hint', 'str', 'qname', 'hex'):
                    if sKind == 'hex':
                        sCode.append(sText[sFrom])
                        sFrom += 1
                    if sCode:
                        sPieces.append((CODE, ''.join(sCode)))
                        sCode = []
                    sPieces.append(({'comment': COMMENT, 'hint': COMMENT, 'qname': NAME}.get(sKind, STRING),
                                    sText[sFrom:sTo]))
                else:
                    sCode.append(sText[sFrom:sTo])
            if sCode:
                sPieces.append((CODE, ''.join(sCode)))
            self.mPieces = sPieces
        return self.mPieces

    def plain(self):
        if self.mPlain is None:
            self.mPlain = ''.join(' ' if k == COMMENT else t for k, t in self.pieces())
        return self.mPlain


# The readings of the texts read last. A statement's text is asked about by many rules (the protocol's
# checks, its proper text and first words, the store's rewrites): each asks the one reading.
_READINGS = collections.OrderedDict()
_READINGS_LOCK = threading.Lock()
_READINGS_KEPT = 64                   # texts
_READINGS_TOKENS = 1 << 20            # their tokens at most (some 120 MB), beyond the last one read
_gReadTokens = 0                      # the tokens of the readings kept


def read(aText):
    """The Reading of a text, from the texts read last when it is one of them."""
    global _gReadTokens
    aText = aText or ''
    with _READINGS_LOCK:
        sReading = _READINGS.get(aText)
        if sReading is not None:
            _READINGS.move_to_end(aText)
            return sReading
    sReading = Reading(aText)
    with _READINGS_LOCK:
        sOld = _READINGS.get(aText)
        if sOld is not None:          # read by another thread meanwhile
            _gReadTokens -= len(sOld.mTokens)
        _READINGS[aText] = sReading
        _gReadTokens += len(sReading.mTokens)
        while len(_READINGS) > 1 and (len(_READINGS) > _READINGS_KEPT or _gReadTokens > _READINGS_TOKENS):
            _, sOld = _READINGS.popitem(last=False)
            _gReadTokens -= len(sOld.mTokens)
    return sReading


def scan(aText):
    """The tokens of the whole text as (kind, start, end): space, comment, hint (its start), hintend,
    str, hex, qname, num, word, mark, colon, assign, op and other (any other byte, a lone quote among
    them)."""
    return read(aText).mTokens


def unclosedHint(aSql):
    """The offset of an optimizer hint that the text ends inside, or None."""
    return read(aSql).unclosedHint()


def unclosedComment(aSql):
    """The offset of a "/*" that no "*/" closes, outside hints, or None."""
    return read(aSql).unclosedComment()


def pieces(aSql):
    """The text as (kind, text) pieces: CODE, STRING (with its quotes), NAME (a quoted name) and
    COMMENT (an optimizer hint whole among them). The X of a hexadecimal literal is code."""
    return read(aSql).pieces()


def mapCode(aSql, aFunction):
    """The text with aFunction applied to each stretch of code; literals, quoted names and comments stay."""
    return ''.join(aFunction(t) if k == CODE else t for k, t in pieces(aSql))


def forSqlite(aSql):
    """The text in a form SQLite reads, of the same length: each "//" comment spelled "--" (blanks after a
    "-", which "--" would join into a comment: "-//" is a minus), and each optimizer hint, which SQLite
    would read as a comment ending at its first "*/", made blanks (its line feeds kept)."""
    if not aSql or '//' not in aSql and '/*+' not in aSql:
        return aSql
    sOut = []
    for k, t in pieces(aSql):
        if k == COMMENT and t.startswith('/*+'):
            t = re.sub(r'[^\n]', ' ', t)
        elif k == COMMENT and t.startswith('//'):
            t = ' ' * len(t) if sOut and sOut[-1].endswith('-') else '--' + t[2:]
        sOut.append(t)
    return ''.join(sOut)


# A double quote inside a name the peer writes itself (the alias that keeps a rewritten expression's text):
# the dialect's quoted name cannot hold one, so that the text stays one the dialect reads.
QUOTE_IN_NAME = '\ue000'


def sqliteNames(aSql, aQuote='`'):
    """The text with each quoted name in a form SQLite never takes for a string: between backquotes, a
    backquote in it doubled. SQLite would take a double-quoted name that names nothing for a string;
    to the dialect it is always a name. Two names that touch ("A""B", the name A and its alias B)
    stay two. With aQuote '"' the names keep their quotes and only touching ones are parted."""
    sReading = read(aSql)
    sKept = sReading.mSqliteNames.get(aQuote)
    if sKept is None:
        sOut, sAfterName = [], -1
        for sKind, sStart, sEnd in sReading.mTokens:
            if sKind != 'qname':
                sOut.append(aSql[sStart:sEnd])
                continue
            if sStart == sAfterName:
                sOut.append(' ')
            sOut.append(aSql[sStart:sEnd] if aQuote == '"' else
                        aQuote + aSql[sStart + 1:sEnd - 1].replace(aQuote, aQuote * 2) + aQuote)
            sAfterName = sEnd
        sKept = sReading.mSqliteNames[aQuote] = ''.join(sOut)
    return sKept


def withoutComments(aSql):
    """The text with each comment made one blank."""
    return read(aSql).plain()


def _pieceEnd(aText, aAt):
    """The end of the literal, quoted name, comment or hint that starts at aAt, or None."""
    sReading = read(aText)
    i = sReading.indexAt(aAt)
    if i is None:
        # not where a token of the text starts: read from there on
        sEnd = _pieceEnd(aText[aAt:], 0)
        return None if sEnd is None else aAt + sEnd
    sKind, _, sEnd = sReading.mTokens[i]
    if sKind == 'hint':
        return sReading.mTokens[_hintEndIndex(sReading.mTokens, i + 1) - 1][2]
    return sEnd if sKind in ('str', 'qname', 'comment') else None


def skipQuoted(aText, aAt):
    """The index after the literal, quoted name or comment that starts at aAt (aAt + 1 when none complete starts there)."""
    sEnd = _pieceEnd(aText, aAt) if 0 <= aAt < len(aText) else None
    return aAt + 1 if sEnd is None else sEnd


def _codeCharacters(aText, aFrom=0):
    """(index, character) of the code from aFrom on, literals, quoted names and comments passed over."""
    if not 0 <= aFrom < len(aText):
        return
    sReading = read(aText)
    sFirst = sReading.indexAt(aFrom)
    if sFirst is None:
        # not where a token of the text starts: read from there on
        for i, c in _codeCharacters(aText[aFrom:]):
            yield aFrom + i, c
        return
    sTokens = sReading.mTokens
    i = sFirst
    while i < len(sTokens):
        sKind, sStart, sEnd = sTokens[i]
        if sKind == 'hint':
            i = _hintEndIndex(sTokens, i + 1)
            continue
        i += 1
        if sKind in ('str', 'qname', 'comment'):
            continue
        if sKind == 'hex':
            yield sStart, aText[sStart]          # the X is code, its literal is not
            continue
        for j in range(sStart, sEnd):
            yield j, aText[j]


def _hintEndIndex(aTokens, aFrom):
    """The index after the "*/" that ends the hint whose content starts at token aFrom, or the end."""
    while aFrom < len(aTokens):
        aFrom += 1
        if aTokens[aFrom - 1][0] == 'hintend':
            break
    return aFrom


def firstParen(aText, aFrom):
    """The first '(' of the code at or after aFrom, or -1."""
    return next((i for i, c in _codeCharacters(aText, aFrom) if c == '('), -1)


def matchParen(aText, aOpen):
    """The ')' that closes the '(' at aOpen, or -1."""
    sDepth = 0
    for i, c in _codeCharacters(aText, aOpen):
        sDepth += {'(': 1, ')': -1}.get(c, 0)
        if c == ')' and sDepth == 0:
            return i
    return -1


def splitTopLevel(aText):
    """The text split at the commas of its code outside parentheses."""
    sItems, sDepth, sStart = [], 0, 0
    for i, c in _codeCharacters(aText):
        sDepth += {'(': 1, ')': -1}.get(c, 0)
        if c == ',' and sDepth == 0:
            sItems.append(aText[sStart:i])
            sStart = i + 1
    sItems.append(aText[sStart:])
    return sItems


# the keywords in ASCII letters of either case only (re.A), a word not running on past them
_WORD_END = r'(?![A-Za-z0-9_$#\x80-\U0010ffff])'
_WITH_HEAD_RE = re.compile(r'\s*WITH(?:\s+RECURSIVE)?' + _WORD_END, re.I | re.A)
_WITH_NAME_RE = re.compile(r'\s*(?:"[^"]*"|[A-Za-z_\x80-\U0010ffff][A-Za-z0-9_$#\x80-\U0010ffff]*)\s*')
_AS_RE = re.compile(r'AS\s*', re.I | re.A)


def statementProper(aSql):
    """The text from the statement's own verb on: a leading WITH clause's definitions passed over
    (WITH c AS (SELECT ...) INSERT ... is an INSERT). Comments become blanks; a clause that does not
    read as one leaves the text as it is."""
    sText = withoutComments(aSql or '')
    sMatch = _WITH_HEAD_RE.match(sText)
    if sMatch is None:
        return sText
    sAt = sMatch.end()
    while True:
        sName = _WITH_NAME_RE.match(sText, sAt)
        if sName is None:
            return sText
        sAt = sName.end()
        if sText.startswith('(', sAt):
            sClose = matchParen(sText, sAt)
            if sClose < 0:
                return sText
            sAt = sClose + 1
            sAt += len(sText[sAt:]) - len(sText[sAt:].lstrip())
        sAs = _AS_RE.match(sText, sAt)
        if sAs is None or not sText.startswith('(', sAs.end()):
            return sText
        sClose = matchParen(sText, sAs.end())
        if sClose < 0:
            return sText
        sAt = sClose + 1
        sRest = sText[sAt:].lstrip()
        if not sRest.startswith(','):
            return sRest
        sAt = len(sText) - len(sRest) + 1


def firstWords(aSql, aCount=2):
    """The first words of the text outside comments, in capitals."""
    return [m.group().upper() for m in itertools.islice(_LETTERS_RE.finditer(withoutComments(aSql)), aCount)]


_LETTERS_RE = re.compile(r'[A-Za-z_]+')


# -------------------------------------------------------------------- tokens

_TOKEN_RE = re.compile(r"""
    (?P<space>[ \t\n\x0b\x0c\r]+|--[^\n]*|//[^\n]*|/\*.*?\*/)
  | (?P<str>[xX]?'(?:[^']|'')*')
  | (?P<qname>"[^"]*")
  | (?P<num>(?:[0-9]+(?:\.(?!\.)[0-9]*)?|\.[0-9]+)(?:[eE][+-]?[0-9]+)?)
  | (?P<word>[A-Za-z_\x80-\U0010ffff][A-Za-z0-9_$#\x80-\U0010ffff]*)
  | (?P<op>:=|\.\.|<>|!=|<=|>=|\|\||=>|<<|>>|\*\*|[-()+*/,;.<>=%?:\[\]|&~@^!])
""", re.X | re.S)


class ScanError(ValueError):
    """Text the tokens cannot cover: what stopped them ('comment', 'quote' or 'character') and where."""

    def __init__(self, aWhat, aPos, aText):
        super().__init__('%s at %d' % (aWhat, aPos))
        self.mWhat = aWhat
        self.mPos = aPos
        self.mLine = aText.count('\n', 0, aPos) + 1


class Token:
    def __init__(self, aKind, aText, aStart, aEnd, aLine):
        self.mKind = aKind           # str, qname, num, word, op, or mark for '?'
        self.mText = aText
        self.mUpper = (aText.upper() if aText.isascii() else asciiUpper(aText)) if aKind == 'word' else aText
        # the name a word or a quoted name gives: a quoted one exactly its text, a word in capitals
        self.mName = self.mUpper if aKind == 'word' else aText[1:-1] if aKind == 'qname' else None
        self.mStart = aStart
        self.mEnd = aEnd
        self.mLine = aLine
        self.mMark = None            # a marker's parameter number, from 1


def tokenize(aText):
    """The tokens of the code, blanks and comments left out; '?' markers are numbered. A lone quote
    and an unclosed comment, which no statement takes, raise ScanError."""
    sReading = read(aText)
    if sReading.mCode is None:
        try:
            sReading.mCode = _codeTokens(sReading)
        except ScanError as sErr:
            sReading.mCode = sErr
    if isinstance(sReading.mCode, ScanError):
        raise sReading.mCode
    return list(sReading.mCode)


def _codeTokens(aReading):
    aText = aReading.mText
    sTokens = []
    sPos, sMarks, sLine = 0, 0, 1
    # comments and hints as the scanner finds them are blanks here (their line feeds kept)
    sCode = ''.join(re.sub(r'[^\n]', ' ', t) if k == COMMENT else t for k, t in aReading.pieces())
    while sPos < len(sCode):
        sMatch = _TOKEN_RE.match(sCode, sPos)
        if sMatch is None or sMatch.lastgroup == 'op' and sCode.startswith('/*', sPos):
            if sCode.startswith('/*', sPos):
                raise ScanError('comment', sPos, aText)
            if aText[sPos] in '\'"' or aText[sPos] in 'xX' and aText[sPos + 1:sPos + 2] == "'":
                raise ScanError('quote', sPos, aText)
            raise ScanError('character', sPos, aText)
        if sMatch.lastgroup != 'space':
            sToken = Token(sMatch.lastgroup, sMatch.group(), sPos, sMatch.end(), sLine)
            if sToken.mText == '?':
                sMarks += 1
                sToken.mKind, sToken.mMark = 'mark', sMarks
            sTokens.append(sToken)
        sLine += sMatch.group().count('\n')
        sPos = sMatch.end()
    return sTokens


# ------------------------------------------------------ host-variable references

class Reference:
    """A parameter of the text: a '?' marker (mName None) or a host variable, its indicator with it."""

    def __init__(self, aStart, aEnd, aName=None, aIndicator=None):
        self.mStart = aStart          # the '?' or the ':'
        self.mEnd = aEnd              # after the name, or after the indicator's name
        self.mName = aName            # the name as written: a quoted name with its quotes
        self.mIndicator = aIndicator


def references(aSql):
    """The parameters of the text in order: each '?', and each host variable, ':' and the one token
    after it (white space and comments may stand between; a name, a quoted name, a keyword or a
    number). A second host variable right after one, with or without INDICATOR, is its indicator:
    the pair is one parameter. ':=' is no host variable, and an optimizer hint holds none."""
    sReading = read(aSql)
    if sReading.mReferences is None:
        sReading.mReferences = _references(sReading)
    return sReading.mReferences


def _references(aReading):
    aSql = aReading.mText
    sTokens = [t for t in aReading.spans() if t[0] not in ('space', 'comment')]
    sRefs = []
    sOpen = None                  # the host variable that may still take its indicator
    sAfterIndicator = False       # INDICATOR followed it
    i = 0
    while i < len(sTokens):
        sKind, sStart, sEnd = sTokens[i]
        if sKind == 'colon' and i + 1 < len(sTokens) and sTokens[i + 1][0] in ('word', 'qname', 'num'):
            sName = aSql[sTokens[i + 1][1]:sTokens[i + 1][2]]
            if sOpen is not None:
                sOpen.mIndicator, sOpen.mEnd, sOpen = sName, sTokens[i + 1][2], None
            else:
                sOpen = Reference(sStart, sTokens[i + 1][2], sName)
                sRefs.append(sOpen)
            sAfterIndicator = False
            i += 2
            continue
        if sOpen is not None and not sAfterIndicator and sKind == 'word' and \
                asciiUpper(aSql[sStart:sEnd]) == 'INDICATOR':
            sAfterIndicator = True
        else:
            if sKind == 'mark':
                sRefs.append(Reference(sStart, sEnd))
            sOpen, sAfterIndicator = None, False
        i += 1
    return sRefs


# ---------------------------------------------------------------- the types

# Each spelling a declaration may use: (the type's name in the dictionary, the type its values travel in).
TYPES = {
    'CHAR': ('CHAR', im.CHARACTER), 'CHARACTER': ('CHAR', im.CHARACTER),
    'VARCHAR': ('VARCHAR', im.VARCHAR), 'CHARACTER VARYING': ('VARCHAR', im.VARCHAR),
    'CHAR VARYING': ('VARCHAR', im.VARCHAR), 'VARCHAR2': ('VARCHAR', im.VARCHAR),
    'LONG VARCHAR': ('LONG VARCHAR', im.LONGVARCHAR), 'CHARACTER LONG VARYING': ('LONG VARCHAR', im.LONGVARCHAR),
    'LONG VARYING': ('LONG VARCHAR', im.LONGVARCHAR), 'TEXT': ('LONG VARCHAR', im.LONGVARCHAR),
    'BINARY': ('BINARY', im.BINARY), 'VARBINARY': ('VARBINARY', im.VARBINARY),
    'BINARY VARYING': ('VARBINARY', im.VARBINARY), 'LONG VARBINARY': ('LONG VARBINARY', im.LONGVARBINARY),
    'BINARY LONG VARYING': ('LONG VARBINARY', im.LONGVARBINARY),
    # DECIMAL and the large objects have no value image: the dictionary names the declared type, as the
    # server's does, while the values travel as NUMBER and as the long varying types
    'DECIMAL': ('DECIMAL', im.NUMBER), 'DEC': ('DECIMAL', im.NUMBER),
    'CLOB': ('CLOB', im.LONGVARCHAR), 'CHARACTER LARGE OBJECT': ('CLOB', im.LONGVARCHAR),
    'BLOB': ('BLOB', im.LONGVARBINARY), 'BINARY LARGE OBJECT': ('BLOB', im.LONGVARBINARY),
    'NUMBER': ('NUMBER', im.NUMBER), 'NUMERIC': ('NUMBER', im.NUMBER), 'FLOAT': ('FLOAT', im.FLOAT),
    'SMALLINT': ('NATIVE_SMALLINT', im.NATIVE_SMALLINT), 'NATIVE_SMALLINT': ('NATIVE_SMALLINT', im.NATIVE_SMALLINT),
    'INTEGER': ('NATIVE_INTEGER', im.NATIVE_INTEGER), 'INT': ('NATIVE_INTEGER', im.NATIVE_INTEGER),
    'NATIVE_INTEGER': ('NATIVE_INTEGER', im.NATIVE_INTEGER),
    'BIGINT': ('NATIVE_BIGINT', im.NATIVE_BIGINT), 'NATIVE_BIGINT': ('NATIVE_BIGINT', im.NATIVE_BIGINT),
    'REAL': ('NATIVE_REAL', im.NATIVE_REAL), 'NATIVE_REAL': ('NATIVE_REAL', im.NATIVE_REAL),
    'DOUBLE': ('NATIVE_DOUBLE', im.NATIVE_DOUBLE), 'DOUBLE PRECISION': ('NATIVE_DOUBLE', im.NATIVE_DOUBLE),
    'NATIVE_DOUBLE': ('NATIVE_DOUBLE', im.NATIVE_DOUBLE),
    'BOOLEAN': ('BOOLEAN', im.BOOLEAN), 'DATE': ('DATE', im.DATE), 'TIME': ('TIME', im.TIME),
    'TIMESTAMP': ('TIMESTAMP', im.TIMESTAMP), 'ROWID': ('ROWID', im.ROWID),
    'INTERVAL': ('INTERVAL', None),
}
_LONGEST_SPELLING = max(len(k.split()) for k in TYPES)
# the length units as written, by the unit they name
_UNITS = {'CHARACTERS': 'CHARACTERS', 'CHARACTER': 'CHARACTERS', 'CHAR': 'CHARACTERS',
          'OCTETS': 'OCTETS', 'OCTET': 'OCTETS', 'BYTES': 'OCTETS', 'BYTE': 'OCTETS'}
_CHARACTER_TYPES = ('CHAR', 'VARCHAR', 'LONG VARCHAR', 'CLOB')
_INTERVAL_FIELDS = ('YEAR', 'MONTH', 'DAY', 'HOUR', 'MINUTE', 'SECOND')
_DECL_TOKEN_RE = re.compile(r'\s*(?:([A-Za-z_][A-Za-z_0-9$#]*)|([+-]?[0-9]+)|([(),]))', re.A)

# Columns of a NUMBER kind are declared to SQLite under this word in front of their type: it gives
# them text affinity, so that their values are kept as exact text and never turned into floats.
EXACT_MARK = 'VELPEER_TEXT'
# Columns whose values the store converts itself (DOUBLE, REAL and the binary types) are declared under
# this word: it gives them no affinity, so that SQLite keeps what it is given (-0.0, the text of hex
# digits) and never turns text into a number by its own rules.
AS_GIVEN_MARK = 'VELPEER_BLOB'
STORE_MARKS = (EXACT_MARK, AS_GIVEN_MARK)


class DeclaredType:
    """A type as a declaration spells it."""

    def __init__(self, aName, aWire):
        self.mName = aName            # the dictionary's name (a key of im.TYPE_NAMES, or INTERVAL)
        self.mWire = aWire            # the image type id the values travel in
        self.mArgs = []               # the numbers in parentheses after the name
        self.mUnit = None             # CHARACTERS or OCTETS when a length names its unit
        self.mZone = None             # True WITH TIME ZONE, False WITHOUT, None not said
        self.mInterval = None         # (first field, last field, leading precision, fractional precision)

    def text(self):
        """The type as the dictionary fixture describes it: the name, then lengths, units and fields."""
        if self.mInterval is not None:
            sFirst, sLast, sLead, sFrac = self.mInterval
            if sFirst == sLast:
                sArgs = [a for a in (sLead, sFrac) if a is not None]
                return 'INTERVAL %s%s' % (sFirst, '(%s)' % ','.join(map(str, sArgs)) if sArgs else '')
            return 'INTERVAL %s%s TO %s%s' % (sFirst, '' if sLead is None else '(%d)' % sLead,
                                              sLast, '' if sFrac is None else '(%d)' % sFrac)
        sText = self.mName
        if self.mArgs:
            sText += '(%s%s)' % (','.join(map(str, self.mArgs)), ' ' + self.mUnit if self.mUnit else '')
        if self.mZone:
            sText += ' WITH TIME ZONE'
        return sText

    def isExact(self):
        """Whether the values are exact decimal numbers (kept as text by the store)."""
        return self.mWire in (im.NUMBER, im.FLOAT)


def _declTokens(aText):
    sTokens, sAt = [], 0
    while sAt < len(aText):
        sMatch = _DECL_TOKEN_RE.match(aText, sAt)
        if sMatch is None or sMatch.end() == sAt:
            if aText[sAt:].strip():
                return None
            break
        sWord, sNumber, sPunct = sMatch.groups()
        sTokens.append(sWord.upper() if sWord else int(sNumber) if sNumber else sPunct)
        sAt = sMatch.end()
    return sTokens


def _args(aTokens, aAt):
    """(numbers, unit, index after ')') of a parenthesised list at aAt, or None when there is none."""
    if aAt >= len(aTokens) or aTokens[aAt] != '(':
        return [], None, aAt
    sNumbers, sUnit, i = [], None, aAt + 1
    while i < len(aTokens):
        if not isinstance(aTokens[i], int):
            raise ValueError('a number expected')
        sNumbers.append(aTokens[i])
        i += 1
        if i < len(aTokens) and aTokens[i] in _UNITS:
            sUnit = _UNITS[aTokens[i]]
            i += 1
        if i < len(aTokens) and aTokens[i] == ',':
            i += 1
            continue
        if i < len(aTokens) and aTokens[i] == ')':
            return sNumbers, sUnit, i + 1
        break
    raise ValueError('")" expected')


def declaredType(aText):
    """The DeclaredType a declaration spells (quotes and the store's own mark aside), or None when
    the text names no type of the server's."""
    sTokens = _declTokens((aText or '').replace('"', ' '))
    if sTokens and sTokens[0] in STORE_MARKS:
        sTokens = sTokens[1:]
    if not sTokens:
        return None
    try:
        return _readType(sTokens)
    except (ValueError, IndexError):
        return None


def _readType(aTokens):
    for sCount in range(min(_LONGEST_SPELLING, len(aTokens)), 0, -1):
        sWords = aTokens[:sCount]
        if all(isinstance(w, str) and w not in '(),' for w in sWords) and ' '.join(sWords) in TYPES:
            break
    else:
        return None
    sName, sWire = TYPES[' '.join(sWords)]
    sType = DeclaredType(sName, sWire)
    i = sCount
    if sName == 'INTERVAL':
        sFirst = aTokens[i]
        if sFirst not in _INTERVAL_FIELDS:
            return None
        sLeadArgs, _, i = _args(aTokens, i + 1)
        sLast, sFracArgs = sFirst, []
        if i < len(aTokens) and aTokens[i] == 'TO':
            sLast = aTokens[i + 1]
            sFracArgs, _, i = _args(aTokens, i + 2)
        sFields = sFirst if sLast == sFirst else '%s TO %s' % (sFirst, sLast)
        if sFields not in im.INTERVAL_INDICATORS or len(sFracArgs) > 1 or \
                len(sLeadArgs) > (2 if sFirst == 'SECOND' and sLast == sFirst else 1):
            return None
        sLead = sLeadArgs[0] if sLeadArgs else None
        sFrac = sFracArgs[0] if sFracArgs else (sLeadArgs[1] if len(sLeadArgs) > 1 else None)
        sType.mInterval = (sFirst, sLast, sLead, sFrac)
        sIndicator = im.INTERVAL_INDICATORS[sFields]
        sType.mWire = im.INTERVAL_YM if sIndicator in im.YEAR_MONTH_INDICATORS else im.INTERVAL_DS
    else:
        sType.mArgs, sType.mUnit, i = _args(aTokens, i)
        if sType.mUnit is not None and sName not in _CHARACTER_TYPES:
            return None
        if sName in ('TIME', 'TIMESTAMP') and i < len(aTokens) and aTokens[i] in ('WITH', 'WITHOUT'):
            if aTokens[i + 1:i + 3] != ['TIME', 'ZONE']:
                return None
            sType.mZone = aTokens[i] == 'WITH'
            i += 3
            if sType.mZone:
                sType.mWire = im.TIME_TZ if sName == 'TIME' else im.TIMESTAMP_TZ
    if i != len(aTokens):
        return None
    return sType


def wireType(aTypeId):
    """The type the values of a type (an image type id) travel in: the types without an image as their kin."""
    sName = im.TYPE_NAMES.get(aTypeId)
    return TYPES[sName][1] if sName in TYPES and TYPES[sName][1] is not None else aTypeId


def dictionaryName(aSpelling):
    """The dictionary's name of a type spelling (aSpelling itself when the table has none)."""
    sKey = ' '.join(asciiUpper(str(aSpelling)).split())
    return TYPES[sKey][0] if sKey in TYPES else sKey
