# The numeric casts of a few thousand cases run through PostgreSQL in one
# psql batch, on a throw-away cluster of the test's own.  Run by
# dtlOperCastTest.cpp after the NUMERIC helpers (enc, plain,
# rand_image_value) and REPO_TEST_DIR; it prints one line a case:
#
#   source type, source (integer text, NUMBER image hex, float bits hex or
#   text), target type, P, S ("NA" when absent), PostgreSQL's answer, the
#   ulps a binary float answer may differ by, the PostgreSQL expression
#
# The answer is plain(value) for NUMBER and integers, F<hex bits> for REAL
# and DOUBLE, OVERFLOW or INVALID for a refusal, or ERR:<sqlstate>.  Without
# PostgreSQL it prints one line: SKIP and the reason.
import shutil
import struct
import tempfile
from decimal import ROUND_HALF_EVEN

sys.path.insert(0, REPO_TEST_DIR)
import pgserver  # noqa: E402

INT_RANGE = {'SMALLINT': 2 ** 15, 'INTEGER': 2 ** 31, 'BIGINT': 2 ** 63}
PG_TYPE = {'SMALLINT': 'int2', 'INTEGER': 'int4', 'BIGINT': 'int8', 'DOUBLE': 'float8', 'REAL': 'float4'}
FLT_MIN = Decimal(2) ** -126
NUMBER_MAX = Decimal(10) ** 126      # the image's base-100 exponent stops at 62
NUMBER_MIN = Decimal(10) ** -130

cases = []


def add(source_type, source, pg_source, value, target_type, p, s, ulps=0):
    """One case: the layer's source, PostgreSQL's source and the decimal
    value it stands for (where NUMBER(P) rounds), the target."""
    cases.append((source_type, source, target_type, p, s, ulps, pg_expression(pg_source, value, target_type, p, s)))


def f64_bits(x):
    return struct.unpack('>Q', struct.pack('>d', x))[0]


def f32(x):
    return struct.unpack('>f', struct.pack('>f', x))[0]


def f32_bits(x):
    return struct.unpack('>I', struct.pack('>f', x))[0]


def number_source(d):
    return enc(d), "'%s'::numeric" % d


def int_source(t, v):
    return str(v), "'%d'::%s" % (v, PG_TYPE[t])


def double_source(x):
    return '%016X' % f64_bits(x), "'%s'::float8" % repr(x)


def real_source(x):
    return '%08X' % f32_bits(x), "'%.9g'::float4" % x


def round_at(d, exponent, rounding=ROUND_HALF_UP):
    return d.quantize(Decimal(1).scaleb(exponent), rounding=rounding)


def significant(d, digits, rounding=ROUND_HALF_UP):
    if d == 0:
        return d
    q = round_at(d, d.adjusted() - digits + 1, rounding)
    return round_at(q, q.adjusted() - digits + 1, rounding)


# NUMBER(P) without a scale keeps P significant digits: PostgreSQL has no such
# type, so it rounds at the position this value's magnitude gives.
def floating_scale(d, p):
    return p - 1 - d.adjusted() if d != 0 else 0


def pg_expression(pg_source, value, target_type, p, s):
    if target_type in ('DOUBLE', 'REAL'):
        return "encode(%ssend(CAST(%s AS %s)), 'hex')" % (PG_TYPE[target_type], pg_source, PG_TYPE[target_type])
    if target_type != 'NUMBER':
        return 'CAST(%s AS %s)::text' % (pg_source, PG_TYPE[target_type])
    if p == 'NA':
        return 'CAST(%s AS numeric)::text' % pg_source
    if s == 'NA':
        return 'round(CAST(%s AS numeric), %d)::text' % (pg_source, floating_scale(value, p))
    return 'CAST(%s AS numeric(%d,%d))::text' % (pg_source, p, s)


rng = random.Random(20261215)

# integers to NUMBER(P,S), to NUMBER(P) and to the other integer types
INT_EDGES = [0, 1, -1, 5, -5, 12345, -12345, 99999, 99950, 99949, 32767, -32768, 2147483647, -2147483648,
             999999999999999999, 1000000000000000000, 9007199254740993, -9007199254740993,
             9223372036854775807, -9223372036854775808, 9223372036854775805, 5000000000000000000]
INT_TARGETS = [(3, 'NA'), (3, -2), (4, 1), (5, 0), (18, 0), (18, -1), (19, 0), (38, 0), (4, -1), (1, -18),
               (2, -17), (20, 2), (10, 5), (38, 'NA'), (19, 'NA'), (18, 'NA'), (16, 'NA'), (1, 'NA'), (2, 4)]
int_values = []
for t, bound in INT_RANGE.items():
    for v in INT_EDGES:
        if -bound <= v < bound:
            int_values.append((t, v))
    for _ in range(200):
        v = rng.getrandbits(rng.randint(1, bound.bit_length() - 1))
        int_values.append((t, -v - 1 if rng.random() < 0.5 else v))
for t, v in int_values:
    source, pg_source = int_source(t, v)
    # a random scale from just above the value's digits (rounding to zero) to fractions
    targets = INT_TARGETS if v in INT_EDGES else [rng.choice(INT_TARGETS)] + \
        [(rng.randint(1, 38), rng.randint(-len(str(abs(v))) - 1, 10))]
    for p, s in targets:
        add(t, source, pg_source, Decimal(v), 'NUMBER', p, s)
    add(t, source, pg_source, Decimal(v), rng.choice(list(INT_RANGE)), 'NA', 'NA')

# integers to DOUBLE and REAL, each rounded once to the nearest (2^54 + 2^30 + 1
# is where a detour through a double lands on a float's tie)
for v in [2 ** 54 + 2 ** 30 + 1, -(2 ** 54 + 2 ** 30 + 1), 2 ** 53 + 1, 2 ** 63 - 1, -2 ** 63, 16777217, -16777217]:
    source, pg_source = int_source('BIGINT', v)
    for target in ('DOUBLE', 'REAL'):
        add('BIGINT', source, pg_source, Decimal(v), target, 'NA', 'NA')
for t, v in int_values[::4]:
    source, pg_source = int_source(t, v)
    add(t, source, pg_source, Decimal(v), rng.choice(['DOUBLE', 'REAL']), 'NA', 'NA')

# NUMBER to the integer types, rounding half away from zero
NUMBER_TO_INT_EDGES = ['12.5', '-12.5', '0.4', '0.5', '-0.5', '0.049', '2147483647.5', '2147483647.4',
                       '-2147483648.5', '-2147483648.4', '32767.4', '32767.5', '-32768.5', '-32768.49',
                       '9223372036854775807', '9223372036854775807.5', '9223372036854775807.49',
                       '-9223372036854775808.4', '-9223372036854775808.5', '1E20', '-1E20', '1E-130',
                       '99999999999999999999999999999999999999', '0.5000000000000000000000000000000000001']
number_to_int = [Decimal(x) for x in NUMBER_TO_INT_EDGES]
number_to_int += [rand_image_value(rng, 25, -5, 21) for _ in range(600)]
for i, d in enumerate(number_to_int):
    source, pg_source = number_source(d)
    for t in (['SMALLINT', 'INTEGER', 'BIGINT'] if i < len(NUMBER_TO_INT_EDGES) else [rng.choice(list(INT_RANGE))]):
        add('NUMBER', source, pg_source, d, t, 'NA', 'NA')

# text to the integer types: PostgreSQL's integer input takes integer
# literals only, while the layer reads any numeric literal and rounds, so
# PostgreSQL reads the text as numeric first
TEXT_TO_INT = ['42', '  42  ', '-7', '+7', '12.5', '-12.5', '1.5e2', '1E3', '2147483647', '2147483648',
               '-2147483649', '32767.5', '9223372036854775808', '-9223372036854775808', '.5', '-.5', '5.',
               '0.0000001', '1e19', '9223372036854775807.5', '9223372036854775807.49', '-9223372036854775808.5',
               '-9223372036854775808.4', '2147483647.49999', '-32768.5', '32767.49999999999999999999', '00042', '-0',
               '1e-1', '-0.5', '1.5E+1', '5E-1', '  -12.5', 'abc', '1.2.3', '12a', '--1', '1e']
for text in TEXT_TO_INT:
    for t in INT_RANGE:
        add('VARCHAR', text, "CAST('%s' AS numeric)" % text, None, t, 'NA', 'NA')
for _ in range(300):
    d = rand_decimal(rng, 20, -4, 20)
    text = format(d, 'f') if rng.random() < 0.7 else '%sE%d' % (d.scaleb(-d.adjusted()), d.adjusted())
    add('VARCHAR', text, "CAST('%s' AS numeric)" % text, d, rng.choice(list(INT_RANGE)), 'NA', 'NA')

# NUMBER to NUMBER(P,S) and NUMBER(P): the integer digits are checked after rounding
NUMBER_EDGES = [('99.95', 4, 1), ('999.95', 4, 1), ('999.94', 4, 1), ('0.004', 5, 2), ('0.005', 5, 2),
                ('-0.005', 5, 2), ('12345.678', 4, 'NA'), ('12345', 5, -3), ('99999', 4, -1), ('0.00012345', 2, 5),
                ('0.00099999', 2, 5), ('123.456', 5, 2), ('-999999999999999999999999999999999999.5', 38, 0),
                ('99999999999999999999999999999999999999', 38, 0), ('9.5', 1, 0), ('-9.5', 1, 0),
                ('0.95', 1, 1), ('5E-21', 20, 20), ('5E+20', 1, -20), ('4.9E+20', 1, -20)]
for text, p, s in NUMBER_EDGES:
    d = Decimal(text)
    source, pg_source = number_source(d)
    add('NUMBER', source, pg_source, d, 'NUMBER', p, s)
for _ in range(1200):
    d = rand_image_value(rng, 38, -25, 30)
    source, pg_source = number_source(d)
    p = rng.randint(1, 38)
    if rng.random() < 0.3:
        add('NUMBER', source, pg_source, d, 'NUMBER', p, 'NA')
    else:
        # mostly scales where the digits are cut or the integer digits just fit or overflow
        a = d.adjusted()
        s = rng.randint(-a - 1, p - a + 1) if rng.random() < 0.8 else rng.randint(-20, 30)
        add('NUMBER', source, pg_source, d, 'NUMBER', p, max(-20, min(30, s)))


# DOUBLE to NUMBER: a double stands for its 15 significant digits.  The
# layer rounds them half up from the exact binary value, PostgreSQL prints
# them with %.15g (half to even): an exact tie at the sixteenth digit is
# left out, as are values outside NUMBER's range (10^-130 to 10^126).
def double_case(x, p, s):
    d = Decimal(x)
    fifteen = significant(d, 15)
    if fifteen != significant(d, 15, ROUND_HALF_EVEN):
        return
    if d != 0 and not (NUMBER_MIN <= abs(fifteen) < NUMBER_MAX):
        return
    if d != 0 and s == 'NA' and p != 'NA' and abs(significant(fifteen, p)) >= NUMBER_MAX:
        return
    source, pg_source = double_source(x)
    add('DOUBLE', source, pg_source, fifteen, 'NUMBER', p, s)


DOUBLE_EDGES = [0.1, -0.1, 2.675, 1.005, 0.5, 1e15, 123456789012345.67, 9007199254740993.0, 1.7976931348623157e308,
                5e-324, 1e125, 9.99999999999999e125, 1e-130, 2.2250738585072014e-308, 1 / 3, -2 / 3, 99.95, 999.95,
                1e22, 1e23, 4.35, 0.15]
for x in DOUBLE_EDGES:
    for p, s in [(38, 'NA'), ('NA', 'NA'), (4, 1), (5, 2), (15, 'NA'), (3, 'NA'), (20, 10), (10, -2)]:
        double_case(x, p, s)
for _ in range(600):
    if rng.random() < 0.5:
        x = struct.unpack('>d', struct.pack('>Q', rng.getrandbits(64)))[0]
    else:
        x = float(rand_decimal(rng, 17, -30, 30))
    if x != x or x in (float('inf'), float('-inf')):
        continue
    targets = [('NA', 'NA'), (rng.randint(1, 38), rng.randint(-10, 20)), (rng.randint(1, 38), 'NA')]
    p, s = rng.choice(targets)
    double_case(x, p, s)


# REAL to NUMBER: the layer rounds the float's exact value once to at most 6
# digits and the target; PostgreSQL prints 6 digits with %.6g (half to even)
# and rounds that text to the target again.  Cases where the two roundings
# differ are left out.
def real_case(x, p, s):
    d = Decimal(x)
    six = significant(d, 6, ROUND_HALF_EVEN)
    once = significant(d, 6)
    if s != 'NA':
        once = round_at(d, max(d.adjusted() - 5, -s)) if d != 0 else d
        twice = round_at(six, -s)
    elif p != 'NA':
        once = significant(d, min(6, p))
        twice = significant(six, p)
    else:
        twice = six
    if once != twice:
        return
    source, pg_source = real_source(x)
    add('REAL', source, pg_source, six, 'NUMBER', p, s)


REAL_EDGES = [0.1, -0.1, 0.5, 1.5, 1234565.0, 16777216.0, 3.4028234663852886e38, 1.1754943508222875e-38, 1e-45,
              0.125, 2.675, 99.95, 999.95, 1 / 3]
for x in REAL_EDGES:
    for p, s in [('NA', 'NA'), (38, 'NA'), (4, 1), (5, 2), (3, 'NA'), (10, -2), (12, 10)]:
        real_case(f32(x), p, s)
for _ in range(400):
    if rng.random() < 0.5:
        x = struct.unpack('>f', struct.pack('>I', rng.getrandbits(32)))[0]
    else:
        x = f32(float(rand_decimal(rng, 9, -20, 20)))
    if x != x or x in (float('inf'), float('-inf')):
        continue
    p, s = rng.choice([('NA', 'NA'), (rng.randint(1, 38), rng.randint(-10, 20)), (rng.randint(1, 38), 'NA')])
    real_case(x, p, s)


# NUMBER to DOUBLE and REAL.  The layer reads every digit and rounds once to
# the nearest binary value, as PostgreSQL does through its text-to-float
# reading, so the two agree to the bit.
# PostgreSQL refuses a value that becomes a float zero, the layer keeps it:
# values below REAL's normal range are left out.
def binary_case(d, target):
    if target == 'REAL' and d != 0 and abs(d) < FLT_MIN:
        return
    add('NUMBER', enc(d), "'%s'::numeric" % d, d, target, 'NA', 'NA')


BINARY_EDGES = ['0.1', '-0.1', '1', '0.5', '123456789012345', '1234567890123456789', '9007199254740993',
                '1E125', '-1E-130', '3.4028234E38', '3.40282346638528859811704183484516925440E38', '3.4028236E38',
                '-3.4028236E38', '1E39', '1.17549435E-38', '16777217', '0.3333333333333333333333333333333333333',
                '2.675', '1E22', '1E23', '16777217.0000000001', '9007199254740993.00000001',
                '3.4028235677973366163753939545814256E38', '3.4028235677973366163753939545814257E38']
for text in BINARY_EDGES:
    for target in ('DOUBLE', 'REAL'):
        binary_case(Decimal(text), target)
for _ in range(700):
    d = rand_image_value(rng, 38, -45, 45) if rng.random() < 0.7 else rand_image_value(rng, 15, -20, 20)
    binary_case(d, rng.choice(['DOUBLE', 'REAL']))


def answer(case, text):
    """PostgreSQL's answer in the words the test compares."""
    if text.startswith('ERR:'):
        return {'22003': 'OVERFLOW', '22P02': 'INVALID'}.get(text[4:], text)
    if case[2] in ('DOUBLE', 'REAL'):
        return 'F' + text.upper()
    return plain(Decimal(text))


TRY_CAST = r'''
CREATE FUNCTION try_cast(expr text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    result text;
BEGIN
    EXECUTE 'SELECT ' || expr INTO result;
    RETURN result;
EXCEPTION WHEN OTHERS THEN
    RETURN 'ERR:' || SQLSTATE;
END $$;
CREATE TABLE cases(id int, expr text);
COPY cases FROM STDIN;
'''


def main():
    tmp = tempfile.mkdtemp(prefix='dtl-cast-pg-')
    server = pgserver.PrivatePostgres(tmp, 'referee', 'referee')
    try:
        try:
            server.start()
        except pgserver.Absent as e:
            print('SKIP\t%s' % e)
            return
        batch = TRY_CAST
        batch += ''.join('%d\t%s\n' % (i, c[6]) for i, c in enumerate(cases))
        batch += '\\.\nSELECT id, try_cast(expr) FROM cases ORDER BY id;\n'
        rows = [line.split('\t') for line in server.psql(batch).splitlines() if line]
    finally:
        server.stop()
        shutil.rmtree(tmp, ignore_errors=True)
    for row in rows:
        case = cases[int(row[0])]
        print('\t'.join([case[0], case[1], case[2], str(case[3]), str(case[4]), answer(case, row[1]), str(case[5]),
                         case[6]]))


main()
