"""The peer's reading of SQL text, in one place.

- The scanner: which parts of a text are code and which are string literals,
  quoted names and comments, as the dialect's scanner cuts them: comments are
  "--" and "//" to the end of the line and "/*" to the first "*/"; a literal
  doubles its quote, a quoted name has no escape; a quote that opens nothing
  complete and an unclosed "/*" are code ("'", or "/" and "*"). Then the
  tokens of the code, and the host-variable references and '?' markers.
- The type names a declaration may spell, in one table: each spelling, the
  type's name in the dictionary and the type its values travel in.
- Declared types read in any spacing and letter case the grammar allows.
"""
import re

from . import images as im

# ---------------------------------------------------------------- the scanner

# at each place the leftmost complete piece wins; a place where none is complete is code
_PIECE_RE = re.compile(r"'(?:[^']|'')*'|\"[^\"]*\"|--[^\n]*|//[^\n]*|/\*.*?\*/", re.S)

CODE, STRING, NAME, COMMENT = 'code', 'string', 'name', 'comment'


def pieces(aSql):
    """The text as (kind, text) pieces: CODE, STRING (with its quotes), NAME (a quoted name) and COMMENT."""
    sPieces = []
    sAt = 0
    for sMatch in _PIECE_RE.finditer(aSql or ''):
        if sMatch.start() > sAt:
            sPieces.append((CODE, aSql[sAt:sMatch.start()]))
        sText = sMatch.group(0)
        sPieces.append((STRING if sText[0] == "'" else NAME if sText[0] == '"' else COMMENT, sText))
        sAt = sMatch.end()
    if sAt < len(aSql or ''):
        sPieces.append((CODE, aSql[sAt:]))
    return sPieces


def mapCode(aSql, aFunction):
    """The text with aFunction applied to each stretch of code; literals, quoted names and comments stay."""
    return ''.join(aFunction(t) if k == CODE else t for k, t in pieces(aSql))


def forSqlite(aSql):
    """The text with each "//" comment spelled "--", the form SQLite reads (same length)."""
    if not aSql or '//' not in aSql:
        return aSql
    return ''.join('--' + t[2:] if k == COMMENT and t.startswith('//') else t for k, t in pieces(aSql))


def withoutComments(aSql):
    """The text with each comment made one blank."""
    return ''.join(' ' if k == COMMENT else t for k, t in pieces(aSql))


def skipQuoted(aText, aAt):
    """The index after the literal, quoted name or comment that starts at aAt (aAt + 1 when none complete starts there)."""
    sMatch = _PIECE_RE.match(aText, aAt)
    return sMatch.end() if sMatch else aAt + 1


def _codeCharacters(aText, aFrom=0):
    """(index, character) of the code from aFrom on, literals, quoted names and comments passed over."""
    i = aFrom
    while 0 <= i < len(aText):
        sMatch = _PIECE_RE.match(aText, i) if aText[i] in '\'"-/' else None
        if sMatch:
            i = sMatch.end()
            continue
        yield i, aText[i]
        i += 1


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


_WITH_HEAD_RE = re.compile(r'\s*WITH(?:\s+RECURSIVE)?\b', re.I)
_WITH_NAME_RE = re.compile(r'\s*(?:"[^"]*"|[^\W\d][\w$#]*)\s*', re.I)
_AS_RE = re.compile(r'AS\s*', re.I)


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
    return [w.upper() for w in re.findall(r'[A-Za-z_]+', withoutComments(aSql))[:aCount]]


# -------------------------------------------------------------------- tokens

_TOKEN_RE = re.compile(r"""
    (?P<space>\s+|--[^\n]*|//[^\n]*|/\*.*?\*/)
  | (?P<str>[xX]?'(?:[^']|'')*')
  | (?P<qname>"[^"]*")
  | (?P<num>(?:\d+(?:\.(?!\.)\d*)?|\.\d+)(?:[eE][+-]?\d+)?)
  | (?P<word>[^\W\d][\w$#]*)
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
        self.mUpper = aText.upper() if aKind == 'word' else aText
        self.mStart = aStart
        self.mEnd = aEnd
        self.mLine = aLine
        self.mMark = None            # a marker's parameter number, from 1


def tokenize(aText):
    """The tokens of the code, blanks and comments left out; '?' markers are numbered. A lone quote
    and an unclosed comment, which no statement takes, raise ScanError."""
    sTokens = []
    sPos, sMarks, sLine = 0, 0, 1
    while sPos < len(aText):
        sMatch = _TOKEN_RE.match(aText, sPos)
        if sMatch is None or sMatch.lastgroup == 'op' and aText.startswith('/*', sPos):
            if aText.startswith('/*', sPos):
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

# the tokens of code as the references need them; a word's bytes past ASCII count as letters
_REF_TOKEN_RE = re.compile(r"""
    (?P<space>\s+)
  | (?P<word>(?:[A-Za-z_]|[^\x00-\x7f])(?:[A-Za-z0-9_$]|[^\x00-\x7f])*)
  | (?P<num>\d+(?:\.(?!\.)\d*)?(?:[eE][+-]?\d+)?|\.\d+(?:[eE][+-]?\d+)?)
  | (?P<assign>:=)
  | (?P<colon>:)
  | (?P<mark>\?)
  | (?P<other>.)
""", re.X | re.S)


class Reference:
    """A parameter of the text: a '?' marker (mName None) or a host variable, its indicator with it."""

    def __init__(self, aStart, aEnd, aName=None, aIndicator=None):
        self.mStart = aStart          # the '?' or the ':'
        self.mEnd = aEnd              # after the name, or after the indicator's name
        self.mName = aName            # the name as written: a quoted name with its quotes
        self.mIndicator = aIndicator


def _refTokens(aSql):
    """(kind, start, end) of each token; comments are left out, an optimizer hint's content is tokens."""
    sAt = 0
    for sKind, sText in pieces(aSql):
        if sKind == COMMENT and sText.startswith('/*+'):
            sKind, sText = CODE, ' ' * 3 + sText[3:-2] + '  '
        if sKind == CODE:
            for sMatch in _REF_TOKEN_RE.finditer(sText):
                if sMatch.lastgroup != 'space':
                    yield sMatch.lastgroup, sAt + sMatch.start(), sAt + sMatch.end()
        elif sKind != COMMENT:
            yield ('qname' if sKind == NAME else 'str'), sAt, sAt + len(sText)
        sAt += len(sText)


def references(aSql):
    """The parameters of the text in order: each '?', and each host variable, ':' and the one token
    after it (white space and comments may stand between; a name, a quoted name, a keyword or a
    number). A second host variable right after one, with or without INDICATOR, is its indicator:
    the pair is one parameter. ':=' is no host variable."""
    sTokens = list(_refTokens(aSql or ''))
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
                aSql[sStart:sEnd].upper() == 'INDICATOR':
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
_DECL_TOKEN_RE = re.compile(r'\s*(?:([A-Za-z_][A-Za-z_0-9$#]*)|([+-]?\d+)|([(),]))')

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
    sKey = ' '.join(str(aSpelling).upper().split())
    return TYPES[sKey][0] if sKey in TYPES else sKey
