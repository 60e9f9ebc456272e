/*
 * dtlNumericTestSupport.h: NUMERIC value buffers, image hex, and the Python
 * decimal helpers the NUMERIC tests share (image encoder, plain text).
 */
#ifndef _DTL_NUMERIC_TEST_SUPPORT_H_
#define _DTL_NUMERIC_TEST_SUPPORT_H_ 1

#include <cstring>
#include <string>
#include <dtd.h>
#include <dtlTestSupport.h>

namespace dtltest
{

/* A NUMBER value with room for the largest image. */
struct Numeric
{
    dtlDataValue mValue;
    stlUInt8     mBytes[DTL_NUMERIC_MAX_SIZE];

    Numeric()
    {
        dtlInitDataValue( DTL_TYPE_NUMBER, DTL_NUMERIC_MAX_SIZE, &mValue );
        mValue.mValue = mBytes;
    }
    Numeric( const Numeric & aOther ) : Numeric() { Set( aOther.Hex() ); }
    Numeric & operator=( const Numeric & aOther ) { Set( aOther.Hex() ); return *this; }

    dtlDataValue * operator&() { return &mValue; }

    std::string Hex() const
    {
        return dtltest::Hex( mBytes, (size_t)mValue.mLength );
    }

    /* Sets the image from hex text. */
    void Set( const std::string & aHex )
    {
        std::string sBytes = FromHex( aHex );

        mValue.mLength = (stlInt64)sBytes.size();
        std::memcpy( mBytes, sBytes.data(), sBytes.size() );
    }
};

/* Parses text into NUMBER(p, s) (decimal precision; scale may be DTL_NOT_APPLICABLE). */
inline Numeric NumericFromText( const std::string & aText, stlInt64 aPrecision = 38,
                                stlInt64 aScale = DTL_NOT_APPLICABLE )
{
    Numeric sValue;
    Errors  sErrors;

    EXPECT_EQ( STL_SUCCESS, dtdToNumericFromString( aText.c_str(), (stlInt64)aText.size(), aPrecision, aScale,
                                                    &sValue, &sErrors ) ) << aText;
    return sValue;
}

/* The plain text of a value (room enough that the exponent form never comes in). */
inline std::string NumericText( Numeric & aValue )
{
    stlChar  sText[256];
    stlInt64 sLength = 0;
    Errors   sErrors;

    if( dtdToStringFromNumeric( &aValue, sizeof( sText ), sText, &sLength, &sErrors ) != STL_SUCCESS )
    {
        return "ERR" + std::to_string( sErrors.Code() );
    }
    return std::string( sText, (size_t)sLength );
}

/*
 * Python: enc(d) gives the normal-form image of a Decimal as hex (None when
 * the exponent is above 62), digits_of(n) the base-100 digits of an
 * integer, plain(d) the layer's plain text,
 * finish(x, code) the operator library's 20-digit result rule and
 * arith(op, a, b) the expected hex (or ERRcode) of add, sub, mul or div.
 */
inline const char * PythonNumericHelpers()
{
    return R"PY(
import random, sys
from decimal import Decimal, getcontext, ROUND_HALF_UP, ROUND_DOWN, localcontext
getcontext().prec = 600
getcontext().Emax = 999999
getcontext().Emin = -999999

def enc(d):
    if d == 0:
        return "80"
    neg = d < 0
    a = abs(d)
    e = a.adjusted() // 2
    if e > 62:
        return None
    if e < -65:
        return "80"
    m = a.scaleb(-2 * e)
    digits = []
    while m != 0:
        q = int(m)
        digits.append(q)
        m = (m - q) * 100
    assert len(digits) <= 20, (d, digits)
    if neg:
        return "%02X" % (62 - e) + "".join("%02X" % (101 - x) for x in digits)
    return "%02X" % (0x80 | (e + 65)) + "".join("%02X" % (x + 1) for x in digits)

# the base-100 digits of a positive integer, the first the most significant
def digits_of(x):
    s = []
    while x:
        s.append(x % 100)
        x //= 100
    return s[::-1]

# the value of base-100 digits whose first stands at exponent e
def from_digits(ds, e):
    return Decimal(int(''.join('%02d' % d for d in ds))).scaleb(2 * (e - len(ds) + 1))

def plain(d):
    if d == 0:
        return "0"
    s = format(abs(d).normalize(), 'f')
    if '.' in s:
        s = s.rstrip('0').rstrip('.')
    if s.startswith('0.'):
        s = s[1:]
    return ('-' if d < 0 else '') + s

def finish(x, code):
    if x == 0:
        return "80"
    e = abs(x).adjusted() // 2
    q = abs(x).quantize(Decimal(1).scaleb(2 * (e - 19)), rounding=ROUND_HALF_UP)
    e = q.adjusted() // 2
    if e > 62:
        return "ERR%d" % code
    if e < -65:
        return "80"
    return enc(q if x > 0 else -q)

def addsub(a, b, sub):
    if sub:
        b = -b
    if a == 0:
        return enc(b)
    if b == 0:
        return enc(a)
    big, small = (a, b) if abs(a) >= abs(b) else (b, a)
    if abs(big).adjusted() // 2 - abs(small).adjusted() // 2 > 20:
        return enc(big)
    return finish(a + b, 12075)

# the expected hex (or ERRcode) of add, sub, mul or div
def arith(op, a, b):
    if op in ('add', 'sub'):
        return addsub(a, b, op == 'sub')
    if op == 'mul':
        return "80" if a == 0 or b == 0 else finish(a * b, 12060)
    if b == 0:
        return "ERR12122"
    if a == 0:
        return "80"
    with localcontext() as ctx:
        ctx.prec = 120
        ctx.rounding = ROUND_DOWN
        q = a / b
    return finish(q, 12060)

def rand_decimal(rng, maxdigits=40, minexp=-150, maxexp=140):
    n = rng.randint(1, maxdigits)
    digits = str(rng.randint(1, 9)) + "".join(str(rng.randint(0, 9)) for _ in range(n - 1))
    sign = '-' if rng.random() < 0.5 else ''
    return Decimal(sign + digits).scaleb(rng.randint(minexp, maxexp) - n + 1)

def rand_image_value(rng, maxdigits=40, minexp=-130, maxexp=125):
    # a value that fits an image: 20 base-100 digits at most
    while True:
        d = rand_decimal(rng, maxdigits, minexp, maxexp)
        e = abs(d).adjusted() // 2
        if e < -65 or e > 62:
            continue
        d = d.quantize(Decimal(1).scaleb(2 * (e - 19)), rounding=ROUND_DOWN)
        if d != 0 and enc(d) is not None:
            return d
)PY";
}

} // namespace dtltest

#endif /* _DTL_NUMERIC_TEST_SUPPORT_H_ */
