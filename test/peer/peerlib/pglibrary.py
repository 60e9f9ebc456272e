"""The data-type layer's types in PostgreSQL: the module velpgtypes.so (test/peer/pglibrary) declared in a
database by its set-up role.

    install(aCursor, aModulePath)   -> True when it declared anything, False when the database already had
                                       this very module declared

Everything declared is read off the module's own catalogue, vel_rules.vpg_catalog(): its types, which pairs
compare and in which operator family, its casts and how implicit they are, its operators and their result
types; nothing of a rule is written here. What install adds is only the SQL around the rows:

- types vel_rules."NUMBER", "NATIVE_REAL", ... with input/output (vpg_in_<key>, vpg_out_<key>), wire images
  (vpg_recv_<key>, vpg_send_<key>) and modifiers (vpg_typmod_in_<key>, vpg_typmod_out_<key>);
- for every compared pair the operators = <> < <= > >= (functions vpg_eq, vpg_ne, vpg_lt, vpg_le, vpg_gt,
  vpg_ge, vpg_cmp, overloaded by the operands), in schema vel_rules; the pairs of a family in its btree and
  hash families (vel_rules.vel_number_ops ...), each own type's default operator classes vpg_<key>_ops and
  vpg_<key>_hash_ops, the hash functions vpg_hash / vpg_hash_number;
- casts through vel_rules.vpg_to_<target key>(source, int4, bool), a length coercion being the cast of a
  type to itself;
- arithmetic vpg_add, vpg_sub, vpg_mul, vpg_div, vpg_neg behind + - * / and prefix -;
- aggregates vel_rules.min and vel_rules.max of each type (vpg_smaller, vpg_larger);
- the trigger function vel_rules.vpg_empty_is_null() of the store's tables (an empty character or binary value
  NULL);
- vel_rules.vpg_number_combination(p1, s1, p2, s2): the NUMBER two NUMBER(p, s) combine into by the library's
  rule, as the text "p,s" (or "p" where it has no scale).
- vel_rules.vpg_character_combination(varying1, typmod1, varying2, typmod2): the CHARACTER or CHARACTER VARYING
  two of them combine into by the library's rule, as the text "CHARACTER VARYING,n" (",OCTETS" after it where
  its length counts octets);
- vel_rules.vpg_text_float8(text), vpg_text_float4(text) and vpg_text_bool(text): the layer's cast of a character
  value to DOUBLE, REAL and BOOLEAN, as PostgreSQL's own types, with its errors (no casts: PostgreSQL's own
  resolution stays as it is);
- vel_rules.vpg_pg_timestamp, vpg_pg_date (timestamp, int4), vpg_pg_time (time, int4), vpg_pg_iym, vpg_pg_ids
  (interval, int4): PostgreSQL's own datetime or interval as the module's type at the modifier given, the library's
  value made from its fields (vpg_from_pg), with its errors;
- vel_rules.vpg_native_text_eq, _ne, _lt, _le, _gt, _ge (float8 or float4, text): a DOUBLE or REAL against a
  number's text read as NUMBER, compared by the layer (vpg_native_text), with the planner support
  vpg_native_text_support, which gives an index on the native number the bounds of a constant text;
- the type vel_rules.vel_null_probe and the operator = (anyelement, vel_null_probe) of vpg_null_met: true
  exactly where its left operand is NULL (NULL_PROBE);
- vel_rules.vpg_kept_body_support(internal): the planner support of the store's SQL functions a statement's
  planner inlines each time (a number against a number's text): their bodies read once per backend and
  inlined as PostgreSQL inlines them;
- vel_rules.vpg_native_number_eq, _ne, _lt, _le, _gt, _ge (float8 or float4, numeric): the same against a NUMBER
  PostgreSQL's numeric holds (vpg_native_number), with the same planner support for a constant numeric;
- vel_rules.vpg_native_key(float8 or float4): the one NUMBER (numeric) the layer finds equal to a native number,
  NaN where none is (vpg_native_key);
- vel_rules.vpg_native_bound(numeric, p, low): the low or high bound of the native numbers of p digits the layer
  can find equal to a NUMBER, for an index on the native number (vpg_native_bound).

The database keeps which module file it declared, as the comment of vel_rules.vpg_catalog(): the module's
path and a digest of its bytes, and the version of what install adds around the catalogue. A rebuilt module
(or a new version of those additions) makes the next install declare again, creating what is missing and
replacing the functions; a declaration that is already there is left as it is.
"""
import hashlib
import os

SCHEMA = 'vel_rules'
# the planner support that inlines a store's SQL function from its body kept by the backend
KEPT_BODY_SUPPORT = 'vpg_kept_body_support'
# one installer at a time per database (an arbitrary, fixed key)
_LOCK_KEY = 0x76706774

_CATALOG_COLUMNS = ('kind text, name text, left_type text, left_key text, right_type text, right_key text, '
                    'result_type text, result_key text, family text, context text, how text, length int4, '
                    'byvalue bool, alignment text, storage text')
# PostgreSQL's text among the module's pairs, and what a comparison that reads one costs (a plain one 1)
_TEXT = 'pg_catalog.text'
_TEXT_COST = 10
# the families of the character types, and the types
_CHARACTER_FAMILY = 'vel_character'
_CHARACTERS = tuple('%s."%s"' % (SCHEMA, n) for n in ('CHARACTER', 'CHARACTER VARYING', 'CHARACTER LONG VARYING'))
_COMPARISONS = (('=', 'eq', 3), ('<>', 'ne', None), ('<', 'lt', 1), ('<=', 'le', 2), ('>', 'gt', 5),
                ('>=', 'ge', 4))
_NEGATORS = {'=': '<>', '<>': '=', '<': '>=', '<=': '>', '>': '<=', '>=': '<'}
_COMMUTATORS = {'=': '=', '<>': '<>', '<': '>', '<=': '>=', '>': '<', '>=': '<='}
_SELECTIVITY = {'=': ('eqsel', 'eqjoinsel'), '<>': ('neqsel', 'neqjoinsel'), '<': ('scalarltsel', 'scalarltjoinsel'),
                '<=': ('scalarlesel', 'scalarlejoinsel'), '>': ('scalargtsel', 'scalargtjoinsel'),
                '>=': ('scalargesel', 'scalargejoinsel')}
_ARITHMETIC = {'+': 'vpg_add', '-': 'vpg_sub', '*': 'vpg_mul', '/': 'vpg_div'}
_CONTEXTS = {'i': ' AS IMPLICIT', 'a': ' AS ASSIGNMENT', 'e': ''}
# what install adds beside the catalogue's rows: a new version declares again with the same module file
_DECLARATIONS = 9


def stamp(aModulePath):
    """What names the module file: its path and the digest of its bytes."""
    sDigest = hashlib.sha256()
    with open(aModulePath, 'rb') as sFile:
        for sBlock in iter(lambda: sFile.read(1 << 20), b''):
            sDigest.update(sBlock)
    return '%s sha256:%s declarations:%d' % (os.path.abspath(aModulePath), sDigest.hexdigest(), _DECLARATIONS)


def _literal(aText):
    return "'" + aText.replace("'", "''") + "'"


def _builtinCmp(aLeft, aRight):
    """PostgreSQL's btree comparison of two of its integers (btint4cmp, btint48cmp) or octets (byteacmp)."""
    if aLeft == 'bytea':
        return 'pg_catalog.byteacmp'
    sLeft, sRight = aLeft[-1], aRight[-1]
    return 'pg_catalog.btint%s%scmp' % (sLeft, '' if sLeft == sRight else sRight)


class _Declarations:
    """The SQL of a catalogue, less what the database already has."""

    def __init__(self, aCursor, aModulePath):
        self.mCursor = aCursor
        self.mModule = _literal(os.path.abspath(aModulePath))
        self.mSql = []
        aCursor.execute("SELECT t.typname, t.typisdefined FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace "
                        "WHERE n.nspname = %s", [SCHEMA])
        self.mTypes = dict(aCursor.fetchall())
        aCursor.execute("SELECT t.typname, t.typcategory FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace "
                        "WHERE n.nspname = %s", [SCHEMA])
        self.mCategories = dict(aCursor.fetchall())
        aCursor.execute("SELECT o.oprname, o.oprleft::regtype::text, o.oprright::regtype::text FROM pg_operator o "
                        "JOIN pg_namespace n ON n.oid = o.oprnamespace WHERE n.nspname = %s AND o.oprcode <> 0",
                        [SCHEMA])
        self.mOperators = set(aCursor.fetchall())
        aCursor.execute("SELECT castsource::regtype::text, casttarget::regtype::text, castcontext FROM pg_cast")
        self.mCasts = {(s, t): c for s, t, c in aCursor.fetchall()}
        aCursor.execute("SELECT f.opfname, a.amname FROM pg_opfamily f JOIN pg_am a ON a.oid = f.opfmethod "
                        "JOIN pg_namespace n ON n.oid = f.opfnamespace WHERE n.nspname = %s", [SCHEMA])
        self.mFamilies = set(aCursor.fetchall())
        aCursor.execute("SELECT c.opcname, a.amname FROM pg_opclass c JOIN pg_am a ON a.oid = c.opcmethod "
                        "JOIN pg_namespace n ON n.oid = c.opcnamespace WHERE n.nspname = %s", [SCHEMA])
        self.mClasses = set(aCursor.fetchall())
        aCursor.execute("SELECT f.opfname, a.amname, o.amoplefttype::regtype::text, o.amoprighttype::regtype::text, "
                        "o.amopstrategy FROM pg_amop o JOIN pg_opfamily f ON f.oid = o.amopfamily "
                        "JOIN pg_am a ON a.oid = f.opfmethod JOIN pg_namespace n ON n.oid = f.opfnamespace "
                        "WHERE n.nspname = %s", [SCHEMA])
        self.mMembers = set(aCursor.fetchall())
        aCursor.execute("SELECT f.opfname, a.amname, p.amproclefttype::regtype::text, "
                        "p.amprocrighttype::regtype::text, p.amprocnum FROM pg_amproc p "
                        "JOIN pg_opfamily f ON f.oid = p.amprocfamily JOIN pg_am a ON a.oid = f.opfmethod "
                        "JOIN pg_namespace n ON n.oid = f.opfnamespace WHERE n.nspname = %s", [SCHEMA])
        self.mSupport = set(aCursor.fetchall())

    def regtype(self, aType):
        """The text PostgreSQL writes a type of the catalogue as (regtype), to match what it has."""
        if aType.startswith('pg_catalog.'):
            return {'bool': 'boolean', 'int2': 'smallint', 'int4': 'integer', 'int8': 'bigint',
                    'float8': 'double precision', 'float4': 'real'}.get(aType[11:], aType[11:])
        return aType

    def function(self, aName, aArgs, aReturns, aSymbol, aStrict=True, aCost=1, aVolatility='IMMUTABLE',
                 aSupport=None):
        self.mSql.append('CREATE OR REPLACE FUNCTION %s.%s(%s) RETURNS %s AS %s, %s LANGUAGE C %s%s '
                         'PARALLEL SAFE COST %d%s' % (SCHEMA, aName, ', '.join(aArgs), aReturns, self.mModule,
                                                      _literal(aSymbol), aVolatility, ' STRICT' if aStrict else '',
                                                      aCost, ' SUPPORT %s' % aSupport if aSupport else ''))

    # ---------------------------------------------------------------- types

    def type(self, aRow):
        sName, sKey, sTypmod = aRow['left_type'], aRow['left_key'], aRow['how']
        sBare = sName.split('.', 1)[1].strip('"')
        if sBare not in self.mTypes:
            self.mSql.append('CREATE TYPE %s' % sName)
        self.function('vpg_in_' + sKey, ['cstring', 'oid', 'int4'], sName, 'vpg_in')
        self.function('vpg_out_' + sKey, [sName], 'cstring', 'vpg_out')
        self.function('vpg_recv_' + sKey, ['internal', 'oid', 'int4'], sName, 'vpg_recv')
        self.function('vpg_send_' + sKey, [sName], 'bytea', 'vpg_send')
        sOptions = ['INPUT = %s.vpg_in_%s' % (SCHEMA, sKey), 'OUTPUT = %s.vpg_out_%s' % (SCHEMA, sKey),
                    'RECEIVE = %s.vpg_recv_%s' % (SCHEMA, sKey), 'SEND = %s.vpg_send_%s' % (SCHEMA, sKey)]
        if sTypmod:
            self.function('vpg_typmod_in_' + sKey, ['cstring[]'], 'int4', 'vpg_typmod_in')
            self.function('vpg_typmod_out_' + sKey, ['int4'], 'cstring', 'vpg_typmod_out')
            sOptions += ['TYPMOD_IN = %s.vpg_typmod_in_%s' % (SCHEMA, sKey),
                         'TYPMOD_OUT = %s.vpg_typmod_out_%s' % (SCHEMA, sKey)]
        sOptions.append('INTERNALLENGTH = %s' % ('VARIABLE' if aRow['length'] < 0 else aRow['length']))
        if aRow['byvalue']:
            sOptions.append('PASSEDBYVALUE')
        # a character type is of PostgreSQL's string category, so that a CASE, COALESCE or UNION of one with a
        # text finds their common type (the text, which the type is as it is); any other the module's own
        sCategory = 'S' if (aRow['family'] or '').startswith(_CHARACTER_FAMILY) else 'U'
        sOptions += ['ALIGNMENT = %s' % aRow['alignment'], 'STORAGE = %s' % aRow['storage'],
                     "CATEGORY = '%s'" % sCategory]
        if not self.mTypes.get(sBare):
            self.mSql.append('CREATE TYPE %s (%s)' % (sName, ', '.join(sOptions)))
        elif self.mCategories.get(sBare) != sCategory:
            # a type declared by a module before: the set-up role owns the catalogue (no ALTER TYPE sets it)
            self.mSql.append("UPDATE pg_catalog.pg_type SET typcategory = '%s' WHERE oid = '%s'::pg_catalog.regtype"
                             % (sCategory, sName))

    def family(self, aName):
        for sMethod in ('btree', 'hash'):
            if (aName, sMethod) not in self.mFamilies:
                self.mSql.append('CREATE OPERATOR FAMILY %s.%s USING %s' % (SCHEMA, aName, sMethod))

    # ---------------------------------------------------------------- comparisons

    def comparison(self, aRow):
        """The six operators of an own pair and its order function."""
        sLeft, sRight, sFamily = aRow['left_type'], aRow['right_type'], aRow['family']
        # a text, or a character value met by a value of another kind, is read anew at each call (and may be
        # refused): PostgreSQL tests the plain conditions beside it first
        sCost = _TEXT_COST if _TEXT in (sLeft, sRight) or (sLeft in _CHARACTERS) != (sRight in _CHARACTERS) else 1
        for sOperator, sWord, _ in _COMPARISONS:
            self.function('vpg_' + sWord, [sLeft, sRight], 'boolean', 'vpg_' + sWord, aCost=sCost)
        self.function('vpg_cmp', [sLeft, sRight], 'int4', 'vpg_cmp')
        for sOperator, sWord, _ in _COMPARISONS:
            if (sOperator, self.regtype(sLeft), self.regtype(sRight)) in self.mOperators:
                continue
            sRestrict, sJoin = _SELECTIVITY[sOperator]
            sOptions = ['LEFTARG = %s' % sLeft, 'RIGHTARG = %s' % sRight, 'FUNCTION = %s.vpg_%s' % (SCHEMA, sWord),
                        'COMMUTATOR = OPERATOR(%s.%s)' % (SCHEMA, _COMMUTATORS[sOperator]),
                        'NEGATOR = OPERATOR(%s.%s)' % (SCHEMA, _NEGATORS[sOperator]),
                        'RESTRICT = %s' % sRestrict, 'JOIN = %s' % sJoin]
            if sOperator == '=' and sFamily:
                sOptions += ['HASHES'] + (['MERGES'] if aRow['context'] == 'merges' else [])
            self.mSql.append('CREATE OPERATOR %s.%s (%s)' % (SCHEMA, sOperator, ', '.join(sOptions)))

    def member(self, aRow, aOwnClasses):
        """A pair's operators and order function in its family (a type's own pair is its class's)."""
        sLeft, sRight, sFamily = aRow['left_type'], aRow['right_type'], aRow['family']
        if not sFamily or (sLeft == sRight and sLeft in aOwnClasses):
            return
        sSchema = 'pg_catalog' if aRow['how'] == 'builtin' else SCHEMA
        sKey = (sFamily, self.regtype(sLeft), self.regtype(sRight))
        sAdd = []
        for sOperator, _, sStrategy in _COMPARISONS:
            if sStrategy is not None and sKey[:1] + ('btree',) + sKey[1:] + (sStrategy,) not in self.mMembers:
                sAdd.append('OPERATOR %d %s.%s (%s, %s)' % (sStrategy, sSchema, sOperator, sLeft, sRight))
        if sKey[:1] + ('btree',) + sKey[1:] + (1,) not in self.mSupport:
            sCmp = _builtinCmp(aRow['left_key'], aRow['right_key']) if aRow['how'] == 'builtin' else SCHEMA + '.vpg_cmp'
            sAdd.append('FUNCTION 1 (%s, %s) %s(%s, %s)' % (sLeft, sRight, sCmp, sLeft, sRight))
        if sAdd:
            self.mSql.append('ALTER OPERATOR FAMILY %s.%s USING btree ADD %s' % (SCHEMA, sFamily, ', '.join(sAdd)))
        if sKey[:1] + ('hash',) + sKey[1:] + (1,) not in self.mMembers:
            self.mSql.append('ALTER OPERATOR FAMILY %s.%s USING hash ADD OPERATOR 1 %s.= (%s, %s)'
                             % (SCHEMA, sFamily, sSchema, sLeft, sRight))

    def hashFunction(self, aRow, aOwnClasses):
        sType, sFamily = aRow['left_type'], aRow['family']
        sFunction = 'vpg_hash_number' if aRow['how'] == 'number' else 'vpg_hash'
        self.function(sFunction, [sType], 'int4', sFunction)
        if sType in aOwnClasses:
            return
        if (sFamily, 'hash', self.regtype(sType), self.regtype(sType), 1) not in self.mSupport:
            self.mSql.append('ALTER OPERATOR FAMILY %s.%s USING hash ADD FUNCTION 1 (%s) %s.%s(%s)'
                             % (SCHEMA, sFamily, sType, SCHEMA, sFunction, sType))

    def classes(self, aRow):
        sType, sKey, sFamily = aRow['left_type'], aRow['left_key'], aRow['family']
        self.function('vpg_sortsupport_' + sKey, ['internal'], 'void', 'vpg_sortsupport')
        if ('vpg_%s_ops' % sKey, 'btree') not in self.mClasses:
            self.mSql.append(
                'CREATE OPERATOR CLASS %(s)s.vpg_%(k)s_ops DEFAULT FOR TYPE %(t)s USING btree FAMILY %(s)s.%(f)s AS '
                'OPERATOR 1 %(s)s.< , OPERATOR 2 %(s)s.<= , OPERATOR 3 %(s)s.= , OPERATOR 4 %(s)s.>= , '
                'OPERATOR 5 %(s)s.> , FUNCTION 1 %(s)s.vpg_cmp(%(t)s, %(t)s), '
                'FUNCTION 2 %(s)s.vpg_sortsupport_%(k)s(internal)'
                % {'s': SCHEMA, 'k': sKey, 't': sType, 'f': sFamily})
        if ('vpg_%s_hash_ops' % sKey, 'hash') not in self.mClasses:
            self.mSql.append(
                'CREATE OPERATOR CLASS %(s)s.vpg_%(k)s_hash_ops DEFAULT FOR TYPE %(t)s USING hash FAMILY %(s)s.%(f)s '
                'AS OPERATOR 1 %(s)s.= , FUNCTION 1 %(s)s.vpg_hash(%(t)s)'
                % {'s': SCHEMA, 'k': sKey, 't': sType, 'f': sFamily})

    # ---------------------------------------------------------------- casts, operators, aggregates

    def cast(self, aRow):
        sSource, sTarget, sHow = aRow['left_type'], aRow['right_type'], aRow['how']
        sContext = self.mCasts.get((self.regtype(sSource), self.regtype(sTarget)))
        sExists = sContext is not None
        if sHow == 'binary':
            if not sExists:
                self.mSql.append('CREATE CAST (%s AS %s) WITHOUT FUNCTION AS IMPLICIT' % (sSource, sTarget))
            return
        sFunction = 'vpg_to_' + aRow['right_key']
        # a length coercion, or a cast to a character type (which takes the length too), is not made while
        # PostgreSQL plans: a constant too long for a column no row of which is written (an UPDATE of no row, a
        # cascaded key) is refused only when a row takes it, as the server does
        self.function(sFunction, [sSource, 'int4', 'boolean'], sTarget,
                      'vpg_refuse' if sHow == 'refused' else 'vpg_cast',
                      aVolatility='STABLE' if sHow == 'length' or sTarget in _CHARACTERS else 'IMMUTABLE')
        if sExists and sContext != aRow['context']:
            # a module whose cast is now of another context: the cast made again (nothing depends on a cast)
            self.mSql.append('DROP CAST (%s AS %s)' % (sSource, sTarget))
            sExists = False
        if not sExists:
            self.mSql.append('CREATE CAST (%s AS %s) WITH FUNCTION %s.%s(%s, int4, boolean)%s'
                             % (sSource, sTarget, SCHEMA, sFunction, sSource, _CONTEXTS[aRow['context']]))

    def operator(self, aRow):
        sName, sLeft, sRight, sResult = aRow['name'], aRow['left_type'], aRow['right_type'], aRow['result_type']
        if sLeft is None:
            self.function('vpg_neg', [sRight], sResult, 'vpg_neg')
            if (sName, '-', self.regtype(sRight)) not in self.mOperators:
                self.mSql.append('CREATE OPERATOR %s.%s (RIGHTARG = %s, FUNCTION = %s.vpg_neg)'
                                 % (SCHEMA, sName, sRight, SCHEMA))
            return
        sFunction = _ARITHMETIC[sName]
        self.function(sFunction, [sLeft, sRight], sResult, sFunction)
        if (sName, self.regtype(sLeft), self.regtype(sRight)) not in self.mOperators:
            self.mSql.append('CREATE OPERATOR %s.%s (LEFTARG = %s, RIGHTARG = %s, FUNCTION = %s.%s)'
                             % (SCHEMA, sName, sLeft, sRight, SCHEMA, sFunction))

    def aggregate(self, aRow):
        sType, sName = aRow['left_type'], aRow['name']
        sPick = 'vpg_smaller' if sName == 'min' else 'vpg_larger'
        self.function(sPick, [sType, sType], sType, sPick)
        self.mSql.append('CREATE OR REPLACE AGGREGATE %(s)s.%(n)s(%(t)s) (SFUNC = %(s)s.%(p)s, STYPE = %(t)s, '
                         'COMBINEFUNC = %(s)s.%(p)s, SORTOP = OPERATOR(%(s)s.%(o)s), PARALLEL = SAFE)'
                         % {'s': SCHEMA, 'n': sName, 't': sType, 'p': sPick, 'o': '<' if sName == 'min' else '>'})


# NULL_PROBE, a value of a type of the store's own used for nothing else: e = NULL_PROBE holds exactly where e is
# NULL, whatever e's type (vpg_null_met, not strict), so that a simple CASE e WHEN ... meets a NULL e among its
# other searches with e evaluated once (the store's DECODE with a NULL search, and IN). The type holds a
# BOOLEAN's byte, never read or written.
NULL_PROBE = 'CAST(NULL AS %s.vel_null_probe)' % SCHEMA


def _nullProbe(aDeclare):
    sType = '%s.vel_null_probe' % SCHEMA
    if 'vel_null_probe' not in aDeclare.mTypes:
        aDeclare.mSql += [
            'CREATE TYPE %s' % sType,
            "CREATE FUNCTION %s.vel_null_probe_in(pg_catalog.cstring) RETURNS %s LANGUAGE internal IMMUTABLE STRICT "
            "PARALLEL SAFE AS 'boolin'" % (SCHEMA, sType),
            "CREATE FUNCTION %s.vel_null_probe_out(%s) RETURNS pg_catalog.cstring LANGUAGE internal IMMUTABLE STRICT "
            "PARALLEL SAFE AS 'boolout'" % (SCHEMA, sType),
            # a category of its own: no literal of unknown type is ever read as one
            "CREATE TYPE %s (INPUT = %s.vel_null_probe_in, OUTPUT = %s.vel_null_probe_out, INTERNALLENGTH = 1, "
            "PASSEDBYVALUE, ALIGNMENT = char, CATEGORY = 'Z')" % (sType, SCHEMA, SCHEMA)]
    aDeclare.function('vpg_null_met', ['anyelement', sType], 'boolean', 'vpg_null_met', aStrict=False)
    if ('=', 'anyelement', sType) not in aDeclare.mOperators:
        aDeclare.mSql.append('CREATE OPERATOR %s.= (LEFTARG = anyelement, RIGHTARG = %s, FUNCTION = %s.vpg_null_met)'
                             % (SCHEMA, sType, SCHEMA))


def catalog(aCursor):
    """The module's catalogue as dictionaries of its columns (vpg_catalog declared)."""
    aCursor.execute('SELECT * FROM %s.vpg_catalog()' % SCHEMA)
    sNames = [d[0] for d in aCursor.description]
    return [dict(zip(sNames, r)) for r in aCursor.fetchall()]


def install(aCursor, aModulePath):
    """Declares the module's types and everything around them in the cursor's database, as a superuser, in one
    transaction; False when the database has this module file declared already."""
    sStamp = stamp(aModulePath)
    with aCursor.connection.transaction():
        aCursor.execute('SELECT pg_advisory_xact_lock(%s)', [_LOCK_KEY])
        # every name written and read back schema-qualified
        aCursor.execute('SET LOCAL search_path = pg_catalog')
        aCursor.execute('CREATE SCHEMA IF NOT EXISTS %s' % SCHEMA)
        aCursor.execute("SELECT pg_catalog.obj_description(p.oid, 'pg_proc') FROM pg_proc p "
                        "JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = %s "
                        "AND p.proname = 'vpg_catalog'", [SCHEMA])
        sRow = aCursor.fetchone()
        if sRow is not None and sRow[0] == sStamp:
            return False
        aCursor.execute('CREATE OR REPLACE FUNCTION %s.vpg_catalog() RETURNS TABLE (%s) AS %s, %s LANGUAGE C '
                        'STABLE PARALLEL SAFE' % (SCHEMA, _CATALOG_COLUMNS, _literal(os.path.abspath(aModulePath)),
                                                  _literal('vpg_catalog')))
        sRows = catalog(aCursor)
        sDeclare = _Declarations(aCursor, aModulePath)
        sOwn = set()
        for sRow in sRows:
            if sRow['kind'] == 'type':
                sDeclare.type(sRow)
                sOwn.add(sRow['left_type'])
        for sRow in sRows:
            if sRow['kind'] == 'family':
                sDeclare.family(sRow['name'])
        for sKind, sMake in (('compare', lambda r: r['how'] == 'own' and sDeclare.comparison(r)),
                             ('hash', lambda r: sDeclare.hashFunction(r, sOwn)),
                             ('type', lambda r: sDeclare.classes(r)),
                             ('compare', lambda r: sDeclare.member(r, sOwn)),
                             ('cast', sDeclare.cast),
                             ('operator', sDeclare.operator),
                             ('aggregate', sDeclare.aggregate)):
            for sRow in sRows:
                if sRow['kind'] == sKind:
                    sMake(sRow)
        # the store's row trigger (pgstore): an empty character or binary value NULL, a CHAR(n) padded
        sDeclare.mSql.append('CREATE OR REPLACE FUNCTION %s.vpg_empty_is_null() RETURNS trigger AS %s, %s LANGUAGE C'
                             % (SCHEMA, sDeclare.mModule, _literal('vpg_empty_is_null')))
        # the NUMBER two NUMBER(p, s) combine into, by the library's rule (the store's writer asks it)
        sDeclare.mSql.append('CREATE OR REPLACE FUNCTION %s.vpg_number_combination(int4, int4, int4, int4) RETURNS text '
                             'AS %s, %s LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE'
                             % (SCHEMA, sDeclare.mModule, _literal('vpg_number_combination')))
        # the CHARACTER or CHARACTER VARYING two of them combine into (of their modifiers; varying the first)
        sDeclare.mSql.append('CREATE OR REPLACE FUNCTION %s.vpg_character_combination(bool, int4, bool, int4) '
                             'RETURNS text AS %s, %s LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE'
                             % (SCHEMA, sDeclare.mModule, _literal('vpg_character_combination')))
        for sNative in ('float8', 'float4', 'bool'):
            sDeclare.function('vpg_text_' + sNative, ['pg_catalog.text'], 'pg_catalog.' + sNative, 'vpg_cast')
        # the store's SQL functions a planner inlines at every call site, their bodies read once per backend
        sDeclare.function(KEPT_BODY_SUPPORT, ['internal'], 'internal', KEPT_BODY_SUPPORT)
        # PostgreSQL's own timestamp, time and interval as the module's types, made from their fields
        for sName, sSource, sTarget in (('timestamp', 'timestamp', 'TIMESTAMP WITHOUT TIME ZONE'),
                                        ('date', 'timestamp', 'DATE'), ('time', 'time', 'TIME WITHOUT TIME ZONE'),
                                        ('iym', 'interval', 'INTERVAL YEAR TO MONTH'),
                                        ('ids', 'interval', 'INTERVAL DAY TO SECOND')):
            sDeclare.function('vpg_pg_' + sName, ['pg_catalog.' + sSource, 'pg_catalog.int4'],
                              '%s."%s"' % (SCHEMA, sTarget), 'vpg_from_pg')
        # a DOUBLE or REAL against a number's text, and the bounds an index on the native number finds it by
        sDeclare.function('vpg_native_text_support', ['internal'], 'internal', 'vpg_native_text_support')
        for sNative in ('float8', 'float4'):
            for _, sWord, _ in _COMPARISONS:
                sDeclare.function('vpg_native_text_' + sWord, ['pg_catalog.' + sNative, 'pg_catalog.text'], 'boolean',
                                  'vpg_native_text', aSupport='%s.vpg_native_text_support' % SCHEMA)
        # a DOUBLE or REAL against a NUMBER held by numeric (the same bounds for a constant one), and the one
        # NUMBER a native number equals (NaN for none), which an equality hashes or merges on
        for sNative in ('float8', 'float4'):
            for _, sWord, _ in _COMPARISONS:
                sDeclare.function('vpg_native_number_' + sWord, ['pg_catalog.' + sNative, 'pg_catalog.numeric'],
                                  'boolean', 'vpg_native_number', aSupport='%s.vpg_native_text_support' % SCHEMA)
            sDeclare.function('vpg_native_key', ['pg_catalog.' + sNative], 'pg_catalog.numeric', 'vpg_native_key')
        sDeclare.function('vpg_native_bound', ['pg_catalog.numeric', 'pg_catalog.int4', 'pg_catalog.bool'],
                          'pg_catalog.float8', 'vpg_native_bound')
        _nullProbe(sDeclare)
        # thousands of declarations of no values: one round trip (the transaction is one anyway)
        if sDeclare.mSql:
            aCursor.execute(';\n'.join(sDeclare.mSql))
        aCursor.execute('COMMENT ON FUNCTION %s.vpg_catalog() IS %s' % (SCHEMA, _literal(sStamp)))
    return True
