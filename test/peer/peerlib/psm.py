"""PSM blocks the SQLite store runs on the server's behalf.

The subset a first session needs: DECLARE of variables (with CONSTANT, NOT
NULL and a starting value), assignments, INSERT/UPDATE/DELETE, SELECT ...
INTO, IF/ELSIF/ELSE, LOOP with EXIT [WHEN] and CONTINUE [WHEN], WHILE, FOR i
IN [REVERSE] a..b, nested blocks, SQL%ROWCOUNT, SQL%FOUND, SQL%NOTFOUND,
host variables (:name, or '?') read and written, and DBMS_OUTPUT's ENABLE,
DISABLE, PUT_LINE and GET_LINE. Expressions and conditions are SQLite's,
with each variable bound as a parameter.

Anything else is refused before the block runs, so that no block is
reported as run when part of it was not. A block is one statement: a
failure anywhere undoes all it changed.
"""
import itertools

from . import images as im
from . import numeric
from . import params
from . import sqltext
from . import sqltypes
from . import store

# A loop that never ends would hold the session and its locks for good.
MAX_ITERATIONS = 1000000

_TRANSACTION_WORDS = (None, ';', 'TRANSACTION', 'WORK', 'DEFERRED', 'IMMEDIATE', 'EXCLUSIVE')

_NOT_SUPPORTED_STATEMENTS = ('RAISE', 'RETURN', 'GOTO', 'OPEN', 'FETCH', 'CLOSE', 'EXECUTE', 'CASE',
                             'COMMIT', 'ROLLBACK', 'SAVEPOINT', 'CALL', 'MERGE', 'LOCK', 'SET',
                             'CREATE', 'DROP', 'ALTER', 'TRUNCATE', 'GRANT', 'REVOKE')
_NOT_SUPPORTED_DECLARATIONS = ('CURSOR', 'TYPE', 'PROCEDURE', 'FUNCTION', 'EXCEPTION')

# the image types of a declared type -> how an assigned value is kept
_KINDS = {im.NATIVE_SMALLINT: 'integer', im.NATIVE_INTEGER: 'integer', im.NATIVE_BIGINT: 'integer',
          im.NUMBER: 'number', im.FLOAT: 'number', im.NATIVE_REAL: 'float', im.NATIVE_DOUBLE: 'float',
          im.CHARACTER: 'text', im.VARCHAR: 'text', im.LONGVARCHAR: 'text'}


def tokenize(aText):
    """The tokens of a block whose host variables are '?' markers."""
    try:
        return sqltext.tokenize(aText)
    except sqltext.ScanError as sErr:
        if sErr.mWhat == 'comment':
            raise _syntax('a comment that does not end', sErr.mLine) from None
        if sErr.mWhat == 'quote':
            raise _syntax('a quote that does not end', sErr.mLine) from None
        raise _syntax('near "%s"' % aText[sErr.mPos], sErr.mLine) from None


def _syntax(aWhat, aLine):
    return store.fail(store.ERR_PSM_SYNTAX, 'syntax error in PSM block: %s at line %d' % (aWhat, aLine))


def _notSupported(aWhat, aLine):
    return store.fail(store.ERR_PSM_NOT_SUPPORTED,
                      'feature not supported in a PSM block: %s at line %d' % (aWhat, aLine))


def isBlock(aSql):
    """Whether the text is a PSM block rather than SQL (BEGIN alone starts a transaction). DECLARE starts
    one unless a CURSOR word of its code comes before the first ';', however far into the text: literals
    and quoted names are no words here."""
    # every statement passes here: only the first word is looked at in the others (of the text every
    # rule reads, its comments out)
    sText = sqltext.withoutComments(aSql).lstrip()
    sHead = sqltext.asciiUpper(sText[:7])
    if sHead.startswith('<<'):
        return True
    if not sHead.startswith(('BEGIN', 'DECLARE')):
        return False
    sWords = _codeWords(aSql)
    sFirst = next(sWords, None)
    if sFirst == 'BEGIN':
        return next(sWords, None) not in _TRANSACTION_WORDS
    if sFirst == 'DECLARE':
        sSecond = next(sWords, None)
        if sSecond in ('CURSOR', 'TYPE'):
            return True
        for sWord in itertools.chain((sSecond,), sWords):
            if sWord == ';':
                return True
            if sWord == 'CURSOR':
                return False
    return False


def _codeWords(aSql):
    """The words of the code in capitals and its other tokens as written, in order: literals, quoted
    names, comments and hints left out."""
    for sKind, sStart, sEnd in sqltext.read(aSql).spans():
        if sKind in ('word', 'num', 'other', 'op', 'colon', 'assign', 'mark'):
            yield sqltext.asciiUpper(aSql[sStart:sEnd])


# ------------------------------------------------------------------ parsing

class Parser:
    """Reads a block into nested statement tuples; refuses what the runner
    cannot do, before anything runs."""

    def __init__(self, aText):
        self.mText = aText
        self.mTokens = tokenize(aText)
        self.mPos = 0
        self.mLoops = 0
        self.mTargets = set()      # numbers of the markers the block writes

    # token access
    def peek(self, aAhead=0):
        i = self.mPos + aAhead
        return self.mTokens[i] if i < len(self.mTokens) else None

    def word(self, aAhead=0):
        sToken = self.peek(aAhead)
        return sToken.mUpper if sToken is not None and sToken.mKind == 'word' else None

    def isOp(self, aText, aAhead=0):
        sToken = self.peek(aAhead)
        return sToken is not None and sToken.mKind == 'op' and sToken.mText == aText

    def line(self):
        sToken = self.peek()
        return sToken.mLine if sToken is not None else self.mText.count('\n') + 1

    def error(self, aWhat=None):
        sToken = self.peek()
        if aWhat is None:
            aWhat = 'near "%s"' % sToken.mText if sToken is not None else 'unexpected end of block'
        return _syntax(aWhat, self.line())

    def take(self):
        sToken = self.peek()
        if sToken is None:
            raise self.error()
        self.mPos += 1
        return sToken

    def expectWord(self, aWord):
        if self.word() != aWord:
            raise self.error('%s expected%s' % (aWord, self._nearText()))
        return self.take()

    def expectOp(self, aOp):
        if not self.isOp(aOp):
            raise self.error('"%s" expected%s' % (aOp, self._nearText()))
        return self.take()

    def _nearText(self):
        sToken = self.peek()
        return ' near "%s"' % sToken.mText if sToken is not None else ' at the end'

    # the block as a whole
    def parseBlockText(self):
        if self.isOp('<<'):
            raise _notSupported('labels', self.line())
        sBlock = self.block()
        if self.isOp(';'):
            self.take()
        if self.peek() is not None:
            raise self.error()
        return sBlock

    def block(self):
        sDecls = []
        if self.word() == 'DECLARE':
            self.take()
            while self.word() != 'BEGIN':
                if self.peek() is None:
                    raise self.error('BEGIN expected')
                sDecls.append(self.declaration())
        self.expectWord('BEGIN')
        sBody = self.statements()
        if self.word() == 'EXCEPTION':
            raise _notSupported('EXCEPTION handlers', self.line())
        self.expectWord('END')
        if self.word() in ('IF', 'LOOP'):
            raise self.error()
        if self.peek() is not None and self.peek().mKind == 'word':
            self.take()                                  # the block's name
        return ('block', sDecls, sBody)

    def declaration(self):
        sName = self.take()
        if sName.mKind not in ('word', 'qname'):
            raise self.error('a variable name expected near "%s"' % sName.mText)
        if sName.mUpper in _NOT_SUPPORTED_DECLARATIONS:
            raise _notSupported('%s declarations' % sName.mUpper, sName.mLine)
        sConstant = False
        if self.word() == 'CONSTANT':
            self.take()
            sConstant = True
        if self.word() in ('CURSOR', 'EXCEPTION'):
            raise _notSupported('%s declarations' % self.word(), self.line())
        sType = self.typeName()
        sNotNull = False
        if self.word() == 'NOT':
            self.take()
            self.expectWord('NULL')
            sNotNull = True
        sInit = None
        if self.isOp(':=') or self.word() == 'DEFAULT':
            self.take()
            sInit = self.expression(aEnd=(';',))
        elif sConstant or sNotNull:
            raise self.error('%s needs a value' % sName.mText)
        self.expectOp(';')
        return (sName.mName, sType, sConstant, sNotNull, sInit, sName.mLine)

    def typeName(self):
        sFirst = self.peek()
        if self.word() is None:
            raise self.error('a type expected%s' % self._nearText())
        sLine = self.line()
        sLast = sFirst
        while self.word() is not None and self.word() not in ('NOT', 'DEFAULT'):
            sLast = self.take()
            if self.isOp('('):
                while not self.isOp(')'):
                    self.take()
                sLast = self.take()
        if self.isOp('%') or self.isOp('.'):
            raise _notSupported('%TYPE and %ROWTYPE declarations', sLine)
        sText = self.mText[sFirst.mStart:sLast.mEnd]
        sType = sqltext.declaredType(sText)
        if sType is None:
            raise _notSupported('the type %s' % ' '.join(sText.upper().split()), sLine)
        sKind = _KINDS.get(sType.mWire, 'other')
        if sKind == 'number':
            sScale = sType.mArgs[1] if len(sType.mArgs) > 1 else (0 if sType.mArgs and sType.mName != 'FLOAT' else None)
            return ('number', sType.mArgs[0] if sScale is not None else None, sScale)
        if sKind == 'integer':
            return ('integer', sType.mWire, None)
        if sType.mWire in sqltypes.DATETIME_TYPES:
            return ('datetime', sType.mWire, sType.mArgs[0] if sType.mArgs else 6)
        if sKind == 'text':
            return ('text', sType.mArgs[0] if sType.mArgs and sType.mName != 'LONG VARCHAR' else None, None)
        if sKind == 'float':
            return ('float', sType.mWire, None)
        return (sKind, None, None)

    # statements
    def statements(self):
        sList = []
        while self.word() not in ('END', 'ELSIF', 'ELSE', 'EXCEPTION', 'WHEN'):
            if self.peek() is None:
                raise self.error('END expected')
            sList.append(self.statement())
        if not sList:
            raise self.error('a statement expected%s' % self._nearText())
        return sList

    def statement(self):
        sToken = self.peek()
        sWord = self.word()
        sLine = sToken.mLine
        if sToken.mKind in ('word', 'qname', 'mark') and self.isOp(':=', 1):
            sTarget = self.target()
            self.take()
            sExpr = self.expression(aEnd=(';',))
            self.expectOp(';')
            return ('assign', sTarget, sExpr)
        if sWord == 'NULL' and self.isOp(';', 1):
            self.mPos += 2
            return ('null',)
        if sWord == 'IF':
            return self.ifStatement()
        if sWord in ('LOOP', 'WHILE', 'FOR'):
            return self.loopStatement()
        if sWord in ('EXIT', 'CONTINUE'):
            self.take()
            if not self.mLoops:
                raise _syntax('%s outside a loop' % sWord, sLine)
            sCond = None
            if self.word() == 'WHEN':
                self.take()
                sCond = self.expression(aEnd=(';',))
            self.expectOp(';')
            return (sWord.lower(), sCond)
        if sWord in ('BEGIN', 'DECLARE'):
            sBlock = self.block()
            self.expectOp(';')
            return sBlock
        if sWord in ('INSERT', 'UPDATE', 'DELETE'):
            return ('sql', self.sqlTokens(), None)
        if sWord == 'SELECT':
            return self.selectInto()
        if sWord == 'DBMS_OUTPUT' and self.isOp('.', 1):
            return self.output()
        if self.isOp('<<'):
            raise _notSupported('labels', sLine)
        if sWord in _NOT_SUPPORTED_STATEMENTS:
            raise _notSupported('%s statements' % sWord, sLine)
        if sWord is not None and (self.isOp('(', 1) or self.isOp(';', 1) or self.isOp('.', 1)):
            raise _notSupported('procedure calls (%s)' % sToken.mText, sLine)
        raise self.error()

    def target(self):
        sToken = self.take()
        if sToken.mKind == 'mark':
            self.mTargets.add(sToken.mMark)
            return ('mark', sToken.mMark)
        if sToken.mKind not in ('word', 'qname'):
            raise _syntax('a variable expected near "%s"' % sToken.mText, sToken.mLine)
        return ('var', sToken.mName, sToken.mLine)

    def ifStatement(self):
        sBranches = []
        sElse = None
        self.expectWord('IF')
        while True:
            sCond = self.expression(aEnd=('THEN',))
            self.expectWord('THEN')
            sBranches.append((sCond, self.statements()))
            if self.word() == 'ELSIF':
                self.take()
                continue
            if self.word() == 'ELSE':
                self.take()
                sElse = self.statements()
            break
        self.expectWord('END')
        self.expectWord('IF')
        self.expectOp(';')
        return ('if', sBranches, sElse)

    def loopStatement(self):
        sWord = self.take().mUpper
        sHead = None
        if sWord == 'WHILE':
            sHead = self.expression(aEnd=('LOOP',))
        elif sWord == 'FOR':
            sName = self.take()
            if sName.mKind != 'word':
                raise _syntax('a loop variable expected near "%s"' % sName.mText, sName.mLine)
            self.expectWord('IN')
            sReverse = False
            if self.word() == 'REVERSE':
                self.take()
                sReverse = True
            if self.isOp('('):
                raise _notSupported('FOR loops over a query', self.line())
            sLow = self.expression(aEnd=('..',))
            self.expectOp('..')
            sHigh = self.expression(aEnd=('LOOP',))
            sHead = (sName.mUpper, sReverse, sLow, sHigh)
        if sWord != 'LOOP':
            self.expectWord('LOOP')
        self.mLoops += 1
        sBody = self.statements()
        self.mLoops -= 1
        self.expectWord('END')
        self.expectWord('LOOP')
        if self.peek() is not None and self.peek().mKind == 'word':
            self.take()                                  # the loop's name
        self.expectOp(';')
        return (sWord.lower(), sHead, sBody)

    def selectInto(self):
        sTokens = self.sqlTokens()
        sDepth = 0
        sInto = None
        for i, sToken in enumerate(sTokens):
            if sToken.mKind == 'op' and sToken.mText in '()':
                sDepth += 1 if sToken.mText == '(' else -1
            elif sDepth == 0 and sToken.mUpper == 'INTO':
                sInto = i
                break
        if sInto is None:
            raise _syntax('a SELECT in a PSM block needs INTO', sTokens[0].mLine)
        sTargets = []
        i = sInto + 1
        while True:
            if i >= len(sTokens) or sTokens[i].mKind not in ('word', 'qname', 'mark'):
                raise _syntax('a variable expected after INTO', sTokens[sInto].mLine)
            sToken = sTokens[i]
            if sToken.mKind == 'mark':
                self.mTargets.add(sToken.mMark)
                sTargets.append(('mark', sToken.mMark))
            else:
                sTargets.append(('var', sToken.mName, sToken.mLine))
            i += 1
            if i < len(sTokens) and sTokens[i].mText == ',':
                i += 1
                continue
            break
        return ('select', sTokens, sTargets, sTokens[sInto].mStart, sTokens[i - 1].mEnd)

    def sqlTokens(self):
        """The tokens of one SQL statement, up to its ';'."""
        sStart = self.mPos
        sDepth = 0
        while True:
            sToken = self.peek()
            if sToken is None:
                raise self.error('";" expected at the end')
            if sToken.mKind == 'op':
                if sToken.mText == '(':
                    sDepth += 1
                elif sToken.mText == ')':
                    sDepth -= 1
                elif sToken.mText == ';' and sDepth <= 0:
                    break
            self.mPos += 1
        sTokens = self.mTokens[sStart:self.mPos]
        self.take()
        return sTokens

    def output(self):
        sLine = self.line()
        self.mPos += 2
        sProc = self.word()
        if sProc not in ('PUT_LINE', 'ENABLE', 'DISABLE', 'GET_LINE'):
            raise _notSupported('DBMS_OUTPUT.%s' % (self.peek().mText if self.peek() else ''), sLine)
        self.take()
        sArgs = []
        if self.isOp('('):
            self.take()
            if sProc == 'GET_LINE':
                sArgs = [self.target()]
                self.expectOp(',')
                sArgs.append(self.target())
            else:
                sArgs = [self.expression(aEnd=(')',))]
            self.expectOp(')')
        self.expectOp(';')
        if sProc in ('PUT_LINE', 'GET_LINE') and not sArgs:
            raise _syntax('DBMS_OUTPUT.%s needs its arguments' % sProc, sLine)
        if sProc == 'DISABLE' and sArgs:
            raise _syntax('DBMS_OUTPUT.DISABLE takes no argument', sLine)
        return ('output', sProc, sArgs)

    def expression(self, aEnd):
        """The tokens of an expression, up to a word or operator of aEnd outside
        brackets and CASE ... END."""
        sStart = self.mPos
        sDepth = 0
        while True:
            sToken = self.peek()
            if sToken is None:
                raise self.error('%s expected at the end' % aEnd[0])
            sKey = sToken.mUpper if sToken.mKind in ('word', 'op') else None
            if sDepth == 0 and sKey in aEnd:
                break
            if sKey in ('(', 'CASE'):
                sDepth += 1
            elif sKey in (')', 'END'):
                sDepth -= 1
                if sDepth < 0:
                    raise self.error()
            elif sKey == ';':
                raise self.error('%s expected before ";"' % aEnd[0])
            self.mPos += 1
        if self.mPos == sStart:
            raise self.error('an expression expected%s' % self._nearText())
        return self.mTokens[sStart:self.mPos]


# ------------------------------------------------------------------ running

class Variable:
    """A block's variable or a host variable; checkNames has seen to its writes."""

    def __init__(self, aName, aType=('other', None, None), aValue=None, aNotNull=False):
        self.mName = aName
        self.mType = aType
        self.mValue = aValue
        self.mNotNull = aNotNull


class _Exit(Exception):
    pass


class _Continue(Exception):
    pass


def _keep(aVar, aValue):
    """The value as the variable's declared type keeps it; numbers stay exact."""
    sKind, sLength, sScale = aVar.mType
    if aValue is None:
        if aVar.mNotNull:
            raise store.fail(store.ERR_PSM_NULL, 'NULL cannot be assigned to %s, declared NOT NULL' % aVar.mName)
        return None
    if sKind == 'float' and isinstance(aValue, str):
        # text as a DOUBLE or REAL column reads it (22018, and 22003 beyond the type's range)
        return sqltypes.outValue(sLength, aValue)
    if sKind in ('integer', 'number', 'float') and not isinstance(aValue, bytes):
        try:
            sValue = numeric.fromSqlite(aValue)
        except store.StoreError as sErr:
            raise store.fail(store.ERR_VALUE, 'invalid number %r for %s' % (aValue, aVar.mName)) from sErr
        if sKind == 'integer':
            # the type's range (a FOR loop's counter: BIGINT's), beyond it the server's 22003
            return sqltypes.outValue(sLength or im.NATIVE_BIGINT, sValue)
        if sKind == 'float':
            return float(sValue)
        if sScale is None:
            return numeric.round38(sValue)
        sKept = numeric.quantize(sValue, -sScale)
        if sLength is not None and sKept != 0 and sKept.adjusted() + 1 > sLength - sScale:
            raise sqltypes.dataError(12023)
        return sKept
    if sKind == 'datetime' and not isinstance(aValue, bytes):
        # kept at the declared fractional precision, as a column of the type keeps it
        return sqltypes.storedDatetime(sLength, sqltypes.outValue(sLength, aValue), sScale)
    if sKind == 'text' and not isinstance(aValue, bytes):
        sText = aValue if isinstance(aValue, str) else _text(aValue)
        if sLength is not None and len(sText) > sLength:
            raise store.fail(store.ERR_PSM_TOO_LONG, 'value too long for %s (%d characters, at most %d)'
                             % (aVar.mName, len(sText), sLength))
        return sText
    return aValue


def _text(aValue):
    if isinstance(aValue, float) and abs(aValue) < 1e15 and aValue == int(aValue):
        return str(int(aValue))
    return str(aValue)


class Runner:
    """Runs one parsed block on a connection; host variables come in by
    parameter number and go out by the same numbers."""

    def __init__(self, aSession, aText, aNames, aValues):
        self.mSession = aSession
        self.mText = aText
        self.mScopes = []
        self.mRowCount = None        # SQL%ROWCOUNT: none before the first statement
        self.mIterations = 0
        self.mChanged = False
        # one variable per host name ('?' markers stand alone); an output-only
        # marker (the target of an assignment) comes without a value, so the
        # first value given is the variable's
        self.mHost = {}
        sByName = {}
        for i, (sName, sValue) in enumerate(zip(aNames, aValues), 1):
            if sName is None:
                self.mHost[i] = Variable('parameter %d' % i, aValue=sValue)
                continue
            if sName not in sByName:
                sByName[sName] = Variable(':' + sName)
            if sByName[sName].mValue is None:
                sByName[sName].mValue = sValue
            self.mHost[i] = sByName[sName]

    def lookup(self, aName):
        for sScope in reversed(self.mScopes):
            if aName in sScope:
                return sScope[aName]
        return None

    def assign(self, aTarget, aValue):
        sVar = self.mHost[aTarget[1]] if aTarget[0] == 'mark' else self.lookup(aTarget[1])
        sVar.mValue = _keep(sVar, aValue)

    # text with variables as parameters
    def render(self, aTokens, aSkip=None):
        sOut, sValues = [], []
        sAt = aTokens[0].mStart
        i = 0
        while i < len(aTokens):
            sToken = aTokens[i]
            if aSkip is not None and aSkip[0] <= sToken.mStart < aSkip[1]:
                sOut.append(self.mText[sAt:sToken.mStart])
                sAt = aSkip[1]
                while i < len(aTokens) and aTokens[i].mStart < aSkip[1]:
                    i += 1
                continue
            sValue, sWidth = self.reference(aTokens, i)
            if sWidth:
                sOut.append(self.mText[sAt:sToken.mStart])
                sOut.append(' ? ')
                sValues.append(self.mSession.storeValue(sValue))
                i += sWidth
                sAt = aTokens[i - 1].mEnd
                continue
            i += 1
        sOut.append(self.mText[sAt:aTokens[-1].mEnd])
        return ''.join(sOut), sValues

    def reference(self, aTokens, i):
        """(value, tokens taken) of a variable reference at i, or (None, 0)."""
        sToken = aTokens[i]
        if sToken.mKind == 'mark':
            return self.mHost[sToken.mMark].mValue, 1
        if sToken.mKind not in ('word', 'qname'):
            return None, 0
        sNext = aTokens[i + 1] if i + 1 < len(aTokens) else None
        if sToken.mUpper == 'SQL' and sNext is not None and sNext.mText == '%' and i + 2 < len(aTokens):
            sAttr = aTokens[i + 2].mUpper
            sCount = self.mRowCount
            if sAttr == 'ROWCOUNT':
                return sCount, 3
            if sAttr in ('FOUND', 'NOTFOUND'):
                return (None if sCount is None else int((sCount > 0) == (sAttr == 'FOUND'))), 3
            raise _notSupported('SQL%%%s' % aTokens[i + 2].mText, sToken.mLine)
        sPrev = aTokens[i - 1] if i > 0 else None
        if (sPrev is not None and sPrev.mText == '.' and sPrev.mKind == 'op') or \
                (sNext is not None and sNext.mText in ('.', '(') and sNext.mKind == 'op'):
            return None, 0
        sVar = self.lookup(sToken.mName)
        return (sVar.mValue, 1) if sVar is not None else (None, 0)

    def evaluate(self, aTokens):
        sText, sValues = self.render(aTokens)
        return self.mSession.evaluate(sText, sValues)

    def holds(self, aTokens):
        sValue = self.evaluate(aTokens)
        return sValue is not None and sValue != 0 and sValue != '0'

    def step(self):
        self.mIterations += 1
        if self.mIterations > MAX_ITERATIONS:
            raise store.fail(store.ERR_PSM_RUNAWAY, 'PSM block stopped after %d loop iterations' % MAX_ITERATIONS)

    # statements
    def runBlock(self, aBlock):
        _, sDecls, sBody = aBlock
        self.mScopes.append({})
        try:
            for sName, sType, _, sNotNull, sInit, _ in sDecls:
                sVar = Variable(sName, sType, None, sNotNull)
                if sInit is not None:
                    sVar.mValue = _keep(sVar, self.evaluate(sInit))
                self.mScopes[-1][sName] = sVar
            self.runList(sBody)
        finally:
            self.mScopes.pop()

    def runList(self, aList):
        for sStatement in aList:
            self.run(sStatement)

    def run(self, s):
        sKind = s[0]
        if sKind == 'null':
            return
        if sKind == 'assign':
            self.assign(s[1], self.evaluate(s[2]))
        elif sKind == 'sql':
            sText, sValues = self.render(s[1])
            # a block's writes are checked as the same statements at the top level are
            self.mRowCount = self.mSession.write(sText, sValues)
            self.mChanged = True
        elif sKind == 'select':
            _, sTokens, sTargets, sFrom, sTo = s
            sText, sValues = self.render(sTokens, (sFrom, sTo))
            sRows = self.mSession.selectRows(sText, sValues, 2)
            if len(sRows) != 1:
                raise store.fail(store.ERR_PSM_CARDINALITY, 'SELECT INTO in a PSM block returned %s'
                                 % ('no row' if not sRows else 'more than one row'))
            if len(sRows[0]) != len(sTargets):
                raise store.fail(store.ERR_PSM_SYNTAX, 'SELECT INTO in a PSM block: %d values for %d variables'
                                 % (len(sRows[0]), len(sTargets)))
            for sTarget, sValue in zip(sTargets, sRows[0]):
                self.assign(sTarget, sValue)
            self.mRowCount = 1
        elif sKind == 'if':
            for sCond, sList in s[1]:
                if self.holds(sCond):
                    self.runList(sList)
                    return
            if s[2] is not None:
                self.runList(s[2])
        elif sKind in ('loop', 'while', 'for'):
            self.runLoop(s)
        elif sKind == 'exit':
            if s[1] is None or self.holds(s[1]):
                raise _Exit()
        elif sKind == 'continue':
            if s[1] is None or self.holds(s[1]):
                raise _Continue()
        elif sKind == 'block':
            self.runBlock(s)
        elif sKind == 'output':
            self.runOutput(s[1], s[2])

    def runLoop(self, s):
        sKind, sHead, sBody = s
        if sKind == 'for':
            sName, sReverse, sLow, sHigh = sHead
            sBounds = [self.evaluate(sLow), self.evaluate(sHigh)]
            if None in sBounds:
                raise store.fail(store.ERR_PSM_NULL, 'a FOR loop bound is NULL')
            try:
                sBounds = [numeric.fromSqlite(b) for b in sBounds]
            except store.StoreError as sErr:
                raise store.fail(store.ERR_VALUE, 'a FOR loop bound is not a number') from sErr
            sLowValue, sHighValue = (sqltypes.outValue(im.NATIVE_BIGINT, b) for b in sBounds)
            sVar = Variable(sName, ('integer', None, None))
            self.mScopes.append({sName: sVar})
            sValues = range(sHighValue, sLowValue - 1, -1) if sReverse else range(sLowValue, sHighValue + 1)
            try:
                for sValue in sValues:
                    sVar.mValue = sValue
                    if not self.iterate(sBody):
                        break
            finally:
                self.mScopes.pop()
            return
        while sKind == 'loop' or self.holds(sHead):
            if not self.iterate(sBody):
                break

    def iterate(self, aBody):
        """One pass of a loop body; False when EXIT left the loop."""
        self.step()
        try:
            self.runList(aBody)
        except _Exit:
            return False
        except _Continue:
            pass
        return True

    def runOutput(self, aProc, aArgs):
        sOutput = self.mSession.mServerOutput
        if aProc == 'ENABLE':
            if sOutput is None:
                self.mSession.mServerOutput = []
        elif aProc == 'DISABLE':
            self.mSession.mServerOutput = None
        elif aProc == 'PUT_LINE':
            # a line is read back with its end: the client writes what it reads as it is
            sValue = self.evaluate(aArgs[0])
            if sOutput is not None:
                sOutput.append(('' if sValue is None else _text(sValue)) + '\n')
        else:
            if sOutput:
                self.assign(aArgs[0], sOutput.pop(0))
                self.assign(aArgs[1], 0)
            else:
                self.assign(aArgs[0], None)
                self.assign(aArgs[1], 1)


def checkNames(aStatements, aScopes):
    """Refuses, before anything runs, a write to a name no block declares or
    to a constant (a FOR loop's variable is one), and a name declared twice
    in one block. Scopes map names to whether they are constant."""
    for s in aStatements:
        sKind = s[0]
        if sKind == 'assign':
            sTargets = [s[1]]
        elif sKind == 'select' or (sKind == 'output' and s[1] == 'GET_LINE'):
            sTargets = s[2]
        else:
            sTargets = []
        for sTarget in sTargets:
            if sTarget[0] != 'var':
                continue
            sScope = next((c for c in reversed(aScopes) if sTarget[1] in c), None)
            if sScope is None:
                raise _syntax('%s is not declared' % sTarget[1], sTarget[2])
            if sScope[sTarget[1]]:
                raise _syntax('%s is a constant' % sTarget[1], sTarget[2])
        if sKind == 'if':
            for _, sList in s[1]:
                checkNames(sList, aScopes)
            if s[2] is not None:
                checkNames(s[2], aScopes)
        elif sKind in ('loop', 'while'):
            checkNames(s[2], aScopes)
        elif sKind == 'for':
            checkNames(s[2], aScopes + [{s[1][0]: True}])
        elif sKind == 'block':
            sScope = {}
            for sName, _, sConstant, _, _, sLine in s[1]:
                if sName in sScope:
                    raise _syntax('%s is declared twice' % sName, sLine)
                sScope[sName] = sConstant
            checkNames(s[2], aScopes + [sScope])


def _split(aSql):
    """(the parsed block, its text with '?' markers, the markers' host names, the written markers)."""
    sText = params.hostMarkers(aSql)
    sParser = Parser(sText)
    sBlock = sParser.parseBlockText()
    checkNames([sBlock], [])
    sNames = params.markerNames(aSql)
    # a named host variable written anywhere comes back through each of its markers
    sWritten = {sNames[i - 1] for i in sParser.mTargets if sNames[i - 1] is not None}
    sTargets = sorted(i for i in range(1, len(sNames) + 1)
                      if i in sParser.mTargets or (sNames[i - 1] is not None and sNames[i - 1] in sWritten))
    return sBlock, sText, sNames, sTargets


def describe(aSql, aReply):
    """Prepare: checks the block without running it."""
    _, _, sNames, sTargets = _split(aSql)
    aReply.mParamCount = len(sNames)
    aReply.mParamTypes = {i: params.PARAM_INPUT_OUTPUT for i in sTargets}
    return aReply


def run(aSession, aSql, aParamRows, aReply):
    """Execute: runs the block once per parameter row, all or nothing; the last
    row's written host variables are the output values."""
    sBlock, sText, sNames, sTargets = _split(aSql)
    aReply.mParamCount = len(sNames)
    aReply.mParamTypes = {i: params.PARAM_INPUT_OUTPUT for i in sTargets}
    # the store's session runs the block's transaction control
    sRun, sStoreError = aSession.control, aSession.storeError
    sBegan = not aSession.inTransaction()
    if sBegan:
        sRun('BEGIN')
    sRun('SAVEPOINT velpeer_block')
    sChanged = False
    try:
        for sRow in aParamRows or [[]]:
            sValues = [aSession.storeValue(v) for v in (list(sRow) + [None] * len(sNames))[:len(sNames)]]
            sRunner = Runner(aSession, sText, sNames, sValues)
            sRunner.runBlock(sBlock)
            sChanged = sChanged or sRunner.mChanged
    except Exception as sErr:
        sRun('ROLLBACK TO velpeer_block')
        sRun('RELEASE velpeer_block')
        if sBegan:
            sRun('ROLLBACK')
        if isinstance(sErr, store.StoreError):
            raise
        sMapped = sStoreError(sErr)
        if sMapped is not None:
            raise sMapped from sErr
        if isinstance(sErr, RecursionError):
            raise store.fail(store.ERR_PSM_NOT_SUPPORTED, 'PSM block nested too deeply') from sErr
        # a value SQLite cannot take (an integer beyond 64 bits, say)
        raise store.fail(store.ERR_VALUE, 'PSM block failed: %s' % sErr) from sErr
    sRun('RELEASE velpeer_block')
    if sBegan and not sChanged:
        sRun('COMMIT')
    aReply.mTxnStarted = 1 if sBegan and sChanged else 0
    for i in sTargets:
        aReply.mOutValues[i] = (None, params.IntoValue(sRunner.mHost[i].mValue))
    return aReply
