/*
 * dtfNumericTest.cpp: the operator library's NUMERIC arithmetic on encoded
 * images (Python's decimal with the 20-digit result rule as the oracle)
 * and the compilation of number format models.
 */
#include <cstring>
#include <fstream>
#include <vector>
#include <dtlNumericTestSupport.h>

using namespace dtltest;

namespace
{

typedef stlStatus ( *BinaryOp )( dtlDataValue *, dtlDataValue *, dtlDataValue *, stlErrorStack * );

/* Twenty 99 digits at exponent 62. */
std::string LargestHex()
{
    std::string sHex = "FF";
    for( int i = 0; i < 20; i++ )
    {
        sHex += "64";
    }
    return sHex;
}

std::string Apply( BinaryOp aOp, const std::string & aLeft, const std::string & aRight )
{
    Numeric sLeft;
    Numeric sRight;
    Numeric sResult;
    Errors  sErrors;

    sLeft.Set( aLeft );
    sRight.Set( aRight );
    if( aOp( &sLeft, &sRight, &sResult, &sErrors ) != STL_SUCCESS )
    {
        return "ERR" + std::to_string( sErrors.Code() );
    }
    /* the operands are not changed */
    EXPECT_EQ( aLeft, sLeft.Hex() );
    EXPECT_EQ( aRight, sRight.Hex() );
    return sResult.Hex();
}

BinaryOp OpByName( const std::string & aName )
{
    return ( aName == "add" ) ? dtfNumericAddition :
           ( aName == "sub" ) ? dtfNumericSubtraction :
           ( aName == "mul" ) ? dtfNumericMultiplication : dtfNumericDivision;
}

std::string Hex( const char * aText )
{
    return NumericFromText( aText ).Hex();
}

struct ArithmeticCase
{
    BinaryOp     mOp;
    std::string  mLeft;
    std::string  mRight;
    std::string  mResult;
};

TEST( NumericArithmeticTest, TheEdgeCasesOfTheOperations )
{
    std::string sThirds = "C0";       /* 1/3: twenty digits of 33 */
    std::string sTwoThirds = "C0";    /* 2/3: nineteen digits of 66 and a last one of 67 */
    std::string sNines = "C0";        /* nineteen digits of 99 and a last one of 49 */
    for( int i = 0; i < 20; i++ )
    {
        sThirds += "22";
        sTwoThirds += ( i < 19 ) ? "43" : "44";
    }
    for( int i = 0; i < 19; i++ )
    {
        sNines += "64";
    }
    sNines += "32";

    const ArithmeticCase sCases[] =
    {
        { dtfNumericAddition, Hex( "1" ), Hex( "2" ), "C104" },
        { dtfNumericSubtraction, Hex( "1" ), Hex( "2" ), "3E64" },
        { dtfNumericAddition, Hex( "99" ), Hex( "1" ), "C202" },
        { dtfNumericAddition, Hex( "-5" ), Hex( "5" ), "80" },
        { dtfNumericSubtraction, Hex( "5" ), Hex( "5" ), "80" },
        { dtfNumericSubtraction, "80", Hex( "5" ), "3E60" },
        { dtfNumericSubtraction, "80", Hex( "-5" ), "C106" },
        { dtfNumericAddition, "80", Hex( "-5" ), Hex( "-5" ) },
        { dtfNumericAddition, Hex( "-5" ), "80", Hex( "-5" ) },
        { dtfNumericDivision, Hex( "1" ), Hex( "3" ), sThirds },
        { dtfNumericDivision, Hex( "2" ), Hex( "3" ), sTwoThirds },
        /* a 21st digit of exactly 50 rounds away from zero */
        { dtfNumericDivision, Hex( "3.00000000000000000000000000000000000001" ), Hex( "2" ),
          Hex( "1.50000000000000000000000000000000000001" ) },
        { dtfNumericDivision, Hex( "-3.00000000000000000000000000000000000001" ), Hex( "2" ),
          Hex( "-1.50000000000000000000000000000000000001" ) },
        { dtfNumericDivision, Hex( "3.00000000000000000000000000000000000001" ), Hex( "-2" ),
          Hex( "-1.50000000000000000000000000000000000001" ) },
        /* the range: 12075 for sums, 12060 for products and quotients; zero below */
        { dtfNumericAddition, LargestHex(), "EC02", "ERR12075" },
        { dtfNumericAddition, LargestHex(), "EB32", LargestHex() },
        { dtfNumericMultiplication, LargestHex(), "C202", "ERR12060" },
        { dtfNumericDivision, LargestHex(), "C002", "ERR12060" },
        { dtfNumericMultiplication, "8002", "8002", "80" },
        { dtfNumericDivision, "8002", Hex( "3" ), "80" },
        { dtfNumericDivision, "80", "80", "ERR12122" },
        { dtfNumericDivision, Hex( "5" ), "80", "ERR12122" },
        { dtfNumericDivision, "80", Hex( "5" ), "80" },
        /* an operand more than 20 places below is not looked at */
        { dtfNumericSubtraction, Hex( "1" ), "AC34", "C102" },
        { dtfNumericSubtraction, Hex( "1" ), "AD34", sNines },
        { dtfNumericMultiplication, Hex( "-12.5" ), Hex( "8" ), Hex( "-100" ) },
        /* carries and borrows that run through every digit of 38-digit operands and across machine words */
        { dtfNumericAddition, Hex( "99999999999999999999999999999999999999" ), Hex( "1" ), "D402" },
        { dtfNumericSubtraction, Hex( "100000000000000000000000000000000000000" ), Hex( "1" ),
          "D364646464646464646464646464646464646464" },
        { dtfNumericAddition, Hex( ".99999999999999999999999999999999999999" ),
          Hex( ".00000000000000000000000000000000000001" ), "C102" },
        { dtfNumericSubtraction, Hex( "-.99999999999999999999999999999999999999" ),
          Hex( ".00000000000000000000000000000000000001" ), "3E64" },
        { dtfNumericAddition, Hex( "-98765432109876543210987654321098765432" ),
          Hex( "-12345678901234567890123456789012345678" ), "2B645A5A5A5A645A5A5A5A645A5A5A5A645A5A5A5B" },
        { dtfNumericSubtraction, Hex( "1234567890123456789012345678901234567" ),
          Hex( "1234567890123456789012345678901234566.5" ), "C033" },
        /* a sum's 21st digit rounds; digits further down still borrow */
        { dtfNumericAddition, Hex( "1" ), Hex( ".000000000000000000000000000000000000005" ),
          "C10201010101010101010101010101010101010102" },
        { dtfNumericAddition, Hex( "1" ), Hex( ".0000000000000000000000000000000000000049" ), "C102" },
        { dtfNumericSubtraction, Hex( "-1" ), Hex( ".000000000000000000000000000000000000005" ),
          "3E6465656565656565656565656565656565656564" },
        { dtfNumericSubtraction, Hex( "100" ), Hex( ".00000000000000000000000000000000000000001" ), "C202" },
        { dtfNumericSubtraction, Hex( "1" ), Hex( ".00000000000000000000000000000000000000049" ),
          "C06464646464646464646464646464646464646460" },
        /* a negative scale against a fraction */
        { dtfNumericAddition, Hex( "123456789012345678900000000000" ), Hex( "-1.5" ),
          "CF0D23394F5B0D23394F5A646464646333" },
        /* products and quotients cut from the top limbs of a long exact result */
        { dtfNumericMultiplication, Hex( "99999999999999999999999999999999999999" ),
          Hex( "99999999999999999999999999999999999999" ), "E664646464646464646464646464646464646463" },
        { dtfNumericMultiplication, Hex( "12345678901234567890123456789012345678" ),
          Hex( "-.00000000000000000000000000000000000009" ), "3E645A5A5A5B5A5A5A5A5B5A5A5A5A5B5A5A5A5A63" },
        { dtfNumericDivision, Hex( "1" ), Hex( "99999999999999999999999999999999999999" ),
          "AE0201010101010101010101010101010101010102" },
        /* leading zero digits in an operand do not move the product's rounding digit */
        { dtfNumericMultiplication, "B301010148072C5E09143F1F363E2D023F01", "3D3A0B522A0B284F34615A1F2A1D4B092F2912",
          "4D46520F2842121D4029103632073D100534342004" },
        /* forty exact digits need no rounding */
        { dtfNumericMultiplication, Hex( "99999999999999999999" ), Hex( "99999999999999999999" ),
          "D46464646464646464646301010101010101010102" },
    };

    for( const ArithmeticCase & sCase : sCases )
    {
        EXPECT_EQ( sCase.mResult, Apply( sCase.mOp, sCase.mLeft, sCase.mRight ) )
            << sCase.mLeft << " op " << sCase.mRight;
    }
}

struct RoundingCase
{
    const char * mValue;
    stlInt32     mScale;
    const char * mResult;     /* NULL: 12075 */
};

const RoundingCase ROUNDING_CASES[] =
{
    { "12345", -2, "12300" },
    { "-9999.5", 0, "-10000" },
    { "55", -2, "100" },
    { "50", -2, "100" },
    { "-50", -2, "-100" },
    { "49", -2, "0" },
    { "-0.5", 0, "-1" },
    { "0.4", 0, "0" },
    { "9999.5", 0, "10000" },
    { "1.23456789", 3, "1.235" },
    { "99.99", 1, "100" },
    { "0.00005", 4, ".0001" },
    { "0.005", 2, ".01" },
    { "0.004", 2, "0" },
    { "123.456", 10, "123.456" },
    { "0", 3, "0" },
};

TEST( NumericArithmeticTest, RoundingToDecimalPlacesHalfAwayFromZero )
{
    for( const RoundingCase & sCase : ROUNDING_CASES )
    {
        Numeric sValue = NumericFromText( sCase.mValue );
        Numeric sResult;
        Errors  sErrors;

        ASSERT_EQ( STL_SUCCESS, dtfNumericRounding( &sValue, sCase.mScale, &sResult, &sErrors ) ) << sCase.mValue;
        EXPECT_EQ( sCase.mResult, NumericText( sResult ) ) << sCase.mValue << " at " << sCase.mScale;

        /* in place */
        ASSERT_EQ( STL_SUCCESS, dtfNumericRounding( &sValue, sCase.mScale, &sValue, &sErrors ) );
        EXPECT_EQ( sCase.mResult, NumericText( sValue ) );
    }

    Numeric sLargest;
    Numeric sResult;
    Errors  sErrors;
    sLargest.Set( LargestHex() );
    ASSERT_EQ( STL_SUCCESS, dtfNumericRounding( &sLargest, -86, &sResult, &sErrors ) );
    EXPECT_EQ( LargestHex(), sResult.Hex() );
    EXPECT_EQ( STL_FAILURE, dtfNumericRounding( &sLargest, -87, &sResult, &sErrors ) );
    EXPECT_EQ( 12075, sErrors.Code() );
}

TEST( NumericArithmeticTest, InPlaceSumsAndTheirDispatchBySign )
{
    struct SumCase
    {
        const char * mAccumulator;
        const char * mAddend;
        const char * mResult;
    };
    const SumCase sCases[] =
    {
        { "5", "-5", "0" },
        { "0", "7.5", "7.5" },
        { "7.5", "0", "7.5" },
        { "-1.25", "-2", "-3.25" },
        { "1.25", "2", "3.25" },
        { "-10", "0.01", "-9.99" },
    };

    for( const SumCase & sCase : sCases )
    {
        Numeric sAccumulator = NumericFromText( sCase.mAccumulator );
        Numeric sAddend = NumericFromText( sCase.mAddend );
        Errors  sErrors;
        stlInt32 sIndex = ( ( sAccumulator.mBytes[0] >> 7 ) << 1 ) | ( sAddend.mBytes[0] >> 7 );

        ASSERT_EQ( STL_SUCCESS, gDtlNumericSum[sIndex]( &sAccumulator, &sAddend, &sErrors ) );
        EXPECT_EQ( sCase.mResult, NumericText( sAccumulator ) ) << sCase.mAccumulator << " + " << sCase.mAddend;
    }
    EXPECT_EQ( (void *)dtfNumericSumNegaNega, (void *)gDtlNumericSum[0] );
    EXPECT_EQ( (void *)dtfNumericSumPosPos, (void *)gDtlNumericSum[3] );

    /* the one-call entries of the value layer */
    Numeric sLeft = NumericFromText( "1.5" );
    Numeric sRight = NumericFromText( "-4" );
    Numeric sResult;
    Errors  sErrors;
    ASSERT_EQ( STL_SUCCESS, dtlNumAddition( &sLeft, &sRight, &sResult, &sErrors ) );
    EXPECT_EQ( "-2.5", NumericText( sResult ) );
    ASSERT_EQ( STL_SUCCESS, dtlNumericMultiplication( &sLeft, &sRight, &sResult, &sErrors ) );
    EXPECT_EQ( "-6", NumericText( sResult ) );
    /* a result may share its record with an operand */
    ASSERT_EQ( STL_SUCCESS, dtfNumericMultiplication( &sLeft, &sLeft, &sLeft, &sErrors ) );
    EXPECT_EQ( "2.25", NumericText( sLeft ) );
}

/*
 * Random operands against Python: the exact result, cut to 20 base-100
 * digits with the 21st rounding half away from zero.
 */
TEST( NumericArithmeticTest, RandomOperationsMatchPythonDecimal )
{
    std::string sScript = std::string( PythonNumericHelpers() ) + R"PY(
rng = random.Random(4242)
def operand(rng):
    k = rng.random()
    if k < 0.05:
        return Decimal(0)
    if k < 0.10:
        # nines at the very top: sums and roundings carry past exponent 62
        n = rng.randint(1, 40)
        return Decimal('9' * n).scaleb(126 - n) * rng.choice([1, -1])
    if k < 0.15:
        lead = Decimal(rng.randint(50, 99)).scaleb(124) + abs(rand_image_value(rng, 30, 60, 123))
        return lead.quantize(Decimal(1).scaleb(2 * (62 - 19)), rounding=ROUND_DOWN) * rng.choice([1, -1])
    if k < 0.25:
        return rand_image_value(rng, rng.randint(1, 40), 100, 125)     # near the top
    if k < 0.40:
        return rand_image_value(rng, rng.randint(1, 40), -130, -100)   # near the bottom
    return rand_image_value(rng, rng.choice([1, 2, 5, 12, 20, 39, 40]), -60, 60)

for i in range(6000):
    a = operand(rng)
    op = rng.choice(['add', 'sub', 'mul', 'div', 'round'])
    if op in ('add', 'sub') and rng.random() < 0.2:
        # cancellation: nearly equal magnitudes
        b = -a if op == 'add' else a
        if b != 0 and rng.random() < 0.5:
            e = abs(b).adjusted() // 2
            b = b + Decimal(rng.randint(1, 99)).scaleb(2 * (e - rng.randint(10, 25)))
            e = abs(b).adjusted() // 2 if b != 0 else 0
            if b == 0 or e > 62 or b != b.quantize(Decimal(1).scaleb(2 * (e - 19))):
                b = a
    else:
        b = operand(rng)
    scale = rng.randint(-130, 135)
    if op != 'round':
        out = arith(op, a, b)
    else:
        r = a.quantize(Decimal(1).scaleb(-scale), rounding=ROUND_HALF_UP)
        h = enc(r)
        out = "ERR12075" if h is None else h
    print("%s\t%s\t%s\t%d\t%s" % (op, enc(a), enc(b), scale, out))
)PY";
    auto sRows = SplitLines( RunPython( sScript ) );
    stlInt32 sChecked = 0;

    ASSERT_GE( sRows.size(), 6000u );
    for( auto & sRow : sRows )
    {
        if( sRow.size() < 5 )
        {
            continue;
        }
        std::string sResult;

        if( sRow[0] == "round" )
        {
            Numeric sValue;
            Numeric sRounded;
            Errors  sErrors;
            sValue.Set( sRow[1] );
            sResult = ( dtfNumericRounding( &sValue, std::stoi( sRow[3] ), &sRounded, &sErrors ) == STL_SUCCESS ) ?
                sRounded.Hex() : "ERR" + std::to_string( sErrors.Code() );
        }
        else
        {
            sResult = Apply( OpByName( sRow[0] ), sRow[1], sRow[2] );
        }
        EXPECT_EQ( sRow[4], sResult ) << sRow[0] << " " << sRow[1] << " " << sRow[2] << " " << sRow[3];
        sChecked++;
    }
    EXPECT_EQ( 6000, sChecked );
}

/*
 * Operands as a NUMERIC(p, s) column holds them: 1 to 38 decimal digits at
 * scales around 0..p, with runs of nines and powers of ten that carry and
 * borrow across every digit, near-cancelling pairs and zero.  Each result is
 * also taken with the result record shared with either operand, and each
 * sum through the in-place entry its sign pair selects.
 */
TEST( NumericArithmeticTest, ScaledOperandsOfUpTo38DigitsMatchPythonDecimal )
{
    std::string sScript = std::string( PythonNumericHelpers() ) + R"PY(
rng = random.Random(3838)
def scaled(rng):
    k = rng.random()
    if k < 0.03:
        return Decimal(0)
    n = rng.randint(1, 38)
    if k < 0.12:
        digits = '9' * n
    elif k < 0.18:
        digits = '1' + '0' * (n - 1)
    elif k < 0.24:
        digits = '9' * (n - 1) + str(rng.randint(1, 9))
    elif k < 0.30:
        digits = '1' + '0' * (n - 2) + str(rng.randint(1, 9)) if n > 1 else '1'
    else:
        digits = str(rng.randint(1, 9)) + ''.join(str(rng.randint(0, 9)) for _ in range(n - 1))
    s = rng.randint(0, n) if rng.random() < 0.8 else rng.randint(-12, 45)
    return Decimal(rng.choice(['', '-']) + digits).scaleb(-s)

for i in range(20000):
    op = rng.choice(['add', 'sub', 'mul', 'div'])
    a = scaled(rng)
    k = rng.random()
    if k < 0.08 and a != 0:
        b = a.copy_negate() if rng.random() < 0.5 else a
    elif k < 0.16 and a != 0:
        b = a + rng.choice([1, -1]) * Decimal(rng.randint(1, 9)).scaleb(a.adjusted() - rng.randint(1, 45))
        if b == 0 or len(b.as_tuple().digits) > 38:
            b = a
    else:
        b = scaled(rng)
    print("%s\t%s\t%s\t%s" % (op, enc(a), enc(b), arith(op, a, b)))
)PY";
    auto     sRows = SplitLines( RunPython( sScript ) );
    stlInt32 sChecked = 0;

    ASSERT_GE( sRows.size(), 20000u ) << "python3 is needed for the oracle";
    for( auto & sRow : sRows )
    {
        if( sRow.size() < 4 )
        {
            continue;
        }
        BinaryOp    sOp = OpByName( sRow[0] );
        std::string sContext = sRow[0] + " " + sRow[1] + " " + sRow[2];

        EXPECT_EQ( sRow[3], Apply( sOp, sRow[1], sRow[2] ) ) << sContext;

        /* the result written over the left operand, then over the right one */
        for( stlInt32 sSide = 0; sSide < 2; sSide++ )
        {
            Numeric sLeft;
            Numeric sRight;
            Errors  sErrors;
            sLeft.Set( sRow[1] );
            sRight.Set( sRow[2] );
            Numeric & sShared = ( sSide == 0 ) ? sLeft : sRight;
            std::string sResult = ( sOp( &sLeft, &sRight, &sShared, &sErrors ) == STL_SUCCESS ) ?
                sShared.Hex() : "ERR" + std::to_string( sErrors.Code() );
            EXPECT_EQ( sRow[3], sResult ) << sContext << " into operand " << sSide;
        }

        if( sRow[0] == "add" )
        {
            Numeric  sAccumulator;
            Numeric  sAddend;
            Errors   sErrors;
            sAccumulator.Set( sRow[1] );
            sAddend.Set( sRow[2] );
            stlInt32 sIndex = ( ( sAccumulator.mBytes[0] >> 7 ) << 1 ) | ( sAddend.mBytes[0] >> 7 );
            std::string sResult = ( gDtlNumericSum[sIndex]( &sAccumulator, &sAddend, &sErrors ) == STL_SUCCESS ) ?
                sAccumulator.Hex() : "ERR" + std::to_string( sErrors.Code() );
            EXPECT_EQ( sRow[3], sResult ) << "in place " << sContext;
        }
        sChecked++;
    }
    EXPECT_EQ( 20000, sChecked );
}

/*
 * Sums and differences of every pair of digit counts (1 to 20 base-100
 * digits) at every distance of their leads up to 22 places: both operand
 * orders, runs of 99 that carry through every word, 50 and 49 where the
 * 21st digit lands, a 1 and zeros that cancel down, exponents at either end
 * of the range.
 */
TEST( NumericArithmeticTest, SumsAtEveryDigitCountAndLeadDistanceMatchPythonDecimal )
{
    std::string sScript = std::string( PythonNumericHelpers() ) + R"PY(
rng = random.Random(2020)
def digits(n):
    style = rng.randint(0, 4)
    if style == 0:
        ds = [rng.randint(0, 99) for _ in range(n)]
    elif style == 1:
        ds = [99] * n
    elif style == 2:
        ds = [rng.choice([0, 1, 49, 50, 98, 99]) for _ in range(n)]
    elif style == 3:
        ds = [1] + [0] * (n - 1)
    else:
        ds = [99] * rng.randint(0, n) + [rng.randint(0, 99) for _ in range(n)]
        ds = ds[:n]
    if ds[0] == 0:
        ds[0] = rng.randint(1, 99)
    if ds[-1] == 0:
        ds[-1] = rng.randint(1, 99)
    return ds

def value(ds, e, neg):
    v = from_digits(ds, e)
    return -v if neg else v

for bc in range(1, 21):
    for gap in range(0, 23):
        for sc in range(1, 21):
            k = rng.random()
            e = rng.randint(55, 62) if k < 0.05 else rng.randint(-65 + gap, -55 + gap) if k < 0.1 else rng.randint(-30, 30)
            a = value(digits(bc), e, rng.random() < 0.5)
            b = value(digits(sc), e - gap, rng.random() < 0.5)
            if e - gap - sc + 1 < -65:
                continue
            if rng.random() < 0.5:
                a, b = b, a
            op = rng.choice(['add', 'sub'])
            print("%s\t%s\t%s\t%s" % (op, enc(a), enc(b), arith(op, a, b)))

# a difference whose smaller operand reaches past the 24th place: 50, 0, 0 where the 21st digit lands and
# more below, so that only the borrow from the lowest places decides the rounding
for gap in range(2, 21):
    for sc in range(max(1, 25 - gap), 21):
        for place in (20, 21):
            ds = [rng.randint(1, 99) for _ in range(sc)]
            for p, d in ((place, 50), (place + 1, 0), (place + 2, 0)):
                if 0 <= p - gap < sc:
                    ds[p - gap] = d
            a = value(digits(rng.randint(1, 20)), 0, rng.random() < 0.5)
            b = value(ds, -gap, rng.random() < 0.5)
            for op in ('add', 'sub'):
                print("%s\t%s\t%s\t%s" % (op, enc(a), enc(b), arith(op, a, b)))
)PY";
    auto sRows = SplitLines( RunPython( sScript ) );

    ASSERT_GE( sRows.size(), 8000u ) << "python3 is needed for the oracle";
    for( auto & sRow : sRows )
    {
        ASSERT_EQ( 4u, sRow.size() );
        EXPECT_EQ( sRow[3], Apply( OpByName( sRow[0] ), sRow[1], sRow[2] ) ) << sRow[0] << " " << sRow[1] << " " << sRow[2];

        /* operands and result in buffers of exactly their length: nothing is read or written past them */
        if( sRow[3].compare( 0, 3, "ERR" ) != 0 )
        {
            std::string               sLeftBytes = FromHex( sRow[1] );
            std::string               sRightBytes = FromHex( sRow[2] );
            std::vector<stlUInt8>     sLeftBuffer( sLeftBytes.begin(), sLeftBytes.end() );
            std::vector<stlUInt8>     sRightBuffer( sRightBytes.begin(), sRightBytes.end() );
            std::vector<stlUInt8>     sResultBuffer( sRow[3].size() / 2 );
            dtlDataValue              sLeft;
            dtlDataValue              sRight;
            dtlDataValue              sResult;
            Errors                    sErrors;

            dtlInitDataValue( DTL_TYPE_NUMBER, (stlInt32)sLeftBuffer.size(), &sLeft );
            dtlInitDataValue( DTL_TYPE_NUMBER, (stlInt32)sRightBuffer.size(), &sRight );
            dtlInitDataValue( DTL_TYPE_NUMBER, (stlInt32)sResultBuffer.size(), &sResult );
            sLeft.mValue = sLeftBuffer.data();
            sLeft.mLength = (stlInt64)sLeftBuffer.size();
            sRight.mValue = sRightBuffer.data();
            sRight.mLength = (stlInt64)sRightBuffer.size();
            sResult.mValue = sResultBuffer.data();
            ASSERT_EQ( STL_SUCCESS, OpByName( sRow[0] )( &sLeft, &sRight, &sResult, &sErrors ) ) << sRow[1] << " " << sRow[2];
            EXPECT_EQ( sRow[3], dtltest::Hex( sResultBuffer.data(), (size_t)sResult.mLength ) ) << sRow[1] << " " << sRow[2];
        }
    }
}

/*
 * The same value with a zero digit before its first, outside the normal
 * form (a quotient with such an operand goes the general way); empty for
 * zero, an image of 20 digits or one whose exponent is already 62.
 */
std::string WithLeadingZero( const std::string & aHex )
{
    std::string sBytes = FromHex( aHex );
    stlUInt8    sHead;
    stlBool     sIsPositive;

    if( ( sBytes.size() < 2 ) || ( sBytes.size() >= DTL_NUMERIC_MAX_SIZE ) )
    {
        return "";
    }
    sHead = (stlUInt8)sBytes[0];
    sIsPositive = DTL_NUMERIC_IS_POSITIVE( sHead );
    if( dtlNumericExponent( sHead ) == DTL_NUMERIC_MAX_EXPONENT )
    {
        return "";
    }
    /* one place up: the exponent byte moves by one the way its sign counts */
    sHead = sIsPositive ? (stlUInt8)( sHead + 1 ) : (stlUInt8)( sHead - 1 );
    return dtltest::Hex( &sHead, 1 ) + ( sIsPositive ? "01" : "65" ) + aHex.substr( 2 );
}

/*
 * Rows of left, right and result image that a Python script prints, each
 * checked through aOp.  With aBothRoads, a quotient is also taken with
 * either operand given a leading zero digit: the general road must give
 * the bytes (or the error) the quick road gives.
 */
void ExpectOracleRows( BinaryOp aOp, const std::string & aScript, size_t aMinRows, bool aBothRoads = false )
{
    auto sRows = SplitLines( RunPython( aScript ) );

    ASSERT_GE( sRows.size(), aMinRows ) << "python3 is needed for the oracle";
    for( auto & sRow : sRows )
    {
        ASSERT_EQ( 3u, sRow.size() );
        EXPECT_EQ( sRow[2], Apply( aOp, sRow[0], sRow[1] ) ) << sRow[0] << " and " << sRow[1];
        if( aBothRoads )
        {
            std::string sLeft = WithLeadingZero( sRow[0] );
            std::string sRight = WithLeadingZero( sRow[1] );

            if( !sLeft.empty() )
            {
                EXPECT_EQ( sRow[2], Apply( aOp, sLeft, sRow[1] ) ) << sLeft << " and " << sRow[1];
            }
            if( !sRight.empty() )
            {
                EXPECT_EQ( sRow[2], Apply( aOp, sRow[0], sRight ) ) << sRow[0] << " and " << sRight;
            }
        }
    }
}

/*
 * Quotients by divisors of more than 16 digits, where each quotient limb of
 * 16 digits is estimated from the top limbs: runs of nines and patterns
 * that make the estimate reach the base, need the next limb's correction
 * or one add-back after the subtraction, next to divisors of 1, 19, 20 and
 * 38 digits, at scales that put the operands anywhere in their limbs.
 */
TEST( NumericArithmeticTest, QuotientsByLongDivisorsMatchPythonDecimal )
{
    std::string sScript = std::string( PythonNumericHelpers() ) + R"PY(
rng = random.Random(1616)
# integer digit pairs whose quotient limbs need the add-back, the correction or an estimate at the base
pairs = [
    (1055340240, 240000000000000000000000000000000090),
    (79630970, 8900000000000000000000000000000045),
    (10553403, 240000000000000000000000000000000090),
    (1056, 240000000000000000000000000000000090),
    (9999999999999999999999999999999999, 999999999999999999999999999999999999),
    (9999999999999999999999999999, 99999999999999999999999999999999999977),
    (9999999999999999999999999999999999999991, 9999999999999999999999999999999999999999),
    (99999999999999999999999999, 99999999999999999999999999999999),
    (626491608484966955204321435563, 73421997766614437697654532114515),
    (8457502893825216, 9999999999999999999999999935),
    (999999999999999939, 9999999999999999999999999999999999),
    (1, 10000000000000000000000000000000000001),
    (5, 9999999999999999999999999999999999999),
]
def sized(rng, n):
    return Decimal(str(rng.randint(1, 9)) + ''.join(str(rng.randint(0, 9)) for _ in range(n - 1)))
for a, b in pairs:
    for k in range(8):
        # even scales keep each operand's digit pairs, so the limbs stay those the case was found with
        sa = 2 * rng.randint(-20, 20)
        sb = 2 * rng.randint(-20, 20) if k else 0
        x = Decimal(a).scaleb(sa) * rng.choice([1, -1])
        y = Decimal(b).scaleb(sb) * rng.choice([1, -1])
        if enc(x) is None or enc(y) is None:
            continue
        print("%s\t%s\t%s" % (enc(x), enc(y), arith('div', x, y)))
for i in range(2000):
    n = rng.choice([1, 19, 20, 38])
    y = sized(rng, n).scaleb(-rng.randint(0, n)) * rng.choice([1, -1])
    x = sized(rng, rng.randint(1, 38)).scaleb(-rng.randint(0, 38)) * rng.choice([1, -1])
    print("%s\t%s\t%s" % (enc(x), enc(y), arith('div', x, y)))
)PY";
    ExpectOracleRows( dtfNumericDivision, sScript, 2000, true );
}

/*
 * Quotients whose estimates from the divisor's top bits need correcting,
 * divisors on either side of one and two machine words, every pair of
 * digit counts (the dividend's digits ending in the first remainder or in
 * either later piece) and quotients past either end of the exponent range.
 */
TEST( NumericArithmeticTest, QuotientsInMachineWordsMatchPythonDecimal )
{
    std::string sScript = std::string( PythonNumericHelpers() ) + R"PY(
rng = random.Random(6464)
def image(digits, e, sign):
    # base-100 digits, the first at exponent e
    return from_digits(digits, e) * sign
def sized(rng, n):
    k = rng.random()
    if k < 0.2:
        return [99] * n
    if k < 0.3:
        return [1] + [0] * (n - 2) + [1] if n > 1 else [1]
    return [rng.randint(1, 99)] + [rng.randint(0, 99) for _ in range(n - 2)] + ([rng.randint(1, 99)] if n > 1 else [])
def row(a, b):
    print("%s\t%s\t%s" % (enc(a), enc(b), arith('div', a, b)))
def sign(rng):
    return rng.choice([1, -1])
# dividend and divisor digits that make the estimate one too big (caught by the divisor's next word, or by the
# add-back after the subtraction with a three-word divisor), then divisors at the edges of one and two machine words
pairs = [
    (11976101082349836031228738196362179124, 4519508306096812467407642704115553089999),
    (795036210972587347059338745642, 3280807407737450062805711737531869159999),
    (5039499320872009413653366440, 7120786541136548000903718210647179780889),
    (3139984766857977998462173987, 15565111235268074574315928890342),
    (5075569426143137956312018292328, 528657414646827910355317),
    (1396009091837349998634, 6732476127119940195836833472874952),
]
edges = [2**64 - 1, 2**64, 2**64 + 1, 2**128 - 1, 2**128, 2**128 + 1, 10**16 - 1, 10**16 + 1, 10**18 - 1, 10**19 + 1]
for e in edges:
    for a in (1, 10**40 - 1, 2**64 - 1, 2**128 + 1, e - 1, e + 1):
        pairs.append((a, e))
for a, b in pairs:
    for k in range(6):
        # whole base-100 digits: each operand keeps its digits, only the exponents move
        da, db = digits_of(a), digits_of(b)
        while da[-1] == 0: da.pop()
        while db[-1] == 0: db.pop()
        row(image(da, rng.randint(-30, 30), sign(rng)), image(db, rng.randint(-30, 30), sign(rng)))
# every pair of digit counts: the dividend's digits end in the first remainder, in either later piece or in none
for n in range(1, 21):
    for m in range(1, 21):
        for k in range(3):
            row(image(sized(rng, n), rng.randint(-20, 20), sign(rng)), image(sized(rng, m), rng.randint(-20, 20), sign(rng)))
# quotients past either end of the exponent range
for i in range(600):
    n, m = rng.randint(1, 20), rng.randint(1, 20)
    row(image(sized(rng, n), rng.randint(40, 62), sign(rng)), image(sized(rng, m), rng.randint(-65, -40), sign(rng)))
    row(image(sized(rng, n), rng.randint(-65, -40), sign(rng)), image(sized(rng, m), rng.randint(40, 62), sign(rng)))
)PY";
    ExpectOracleRows( dtfNumericDivision, sScript, 2700, true );
}

/*
 * Quotients of every shape on both roads: every pair of lengths (1 to 20
 * digits) with runs of 99, powers of the base and of ten, and divisors
 * either side of one, two and three machine words (leads of 1 to 99 at
 * 9, 10, 16, 17 and 20 digits); every one-digit divisor; exact quotients,
 * whose remainder comes to zero; halves, quarters and eighths of 20-digit
 * dividends, whose 21st digit is 50, 25 or 75 with nothing after it (and
 * nines that carry to a new leading digit); a zero dividend; and quotients
 * past either end of the exponent range.
 */
TEST( NumericArithmeticTest, QuotientsOfEveryShapeMatchPythonDecimalOnBothRoads )
{
    std::string sScript = std::string( PythonNumericHelpers() ) + R"PY(
rng = random.Random(9090)
def sized(rng, n):
    k = rng.random()
    if k < 0.12:
        return [99] * n
    if k < 0.20:
        return [1] + [0] * (n - 1)
    if k < 0.28:
        return [10] + [0] * (n - 1)
    if k < 0.36:
        return [1] + [0] * (n - 2) + [1] if n > 1 else [1]
    lead = rng.choice([1, 3, 4, 9, 10, 18, 19, 50, 99, rng.randint(1, 99)])
    return [lead] + [rng.randint(0, 99) for _ in range(n - 1)]
def value(ds, e, sign):
    return from_digits(ds, e) * sign
def sign(rng):
    return rng.choice([1, -1])
def number(ds):
    return int(''.join('%02d' % d for d in ds))
def row(a, b):
    print("%s	%s	%s" % (enc(a), enc(b), arith('div', a, b)))
for n in range(1, 21):
    for m in range(1, 21):
        for k in range(5):
            row(value(sized(rng, n), rng.randint(-25, 25), sign(rng)), value(sized(rng, m), rng.randint(-25, 25), sign(rng)))
for d in range(1, 100):
    for n in (1, 2, 9, 10, 11, 17, 20):
        row(value(sized(rng, n), rng.randint(-20, 20), sign(rng)), value([d], rng.randint(-20, 20), sign(rng)))
for i in range(800):
    m = rng.randint(1, 19)
    b = number(sized(rng, m))
    a = b * number(sized(rng, rng.randint(1, 20 - m)))
    if len(digits_of(a)) > 20:
        continue
    row(Decimal(a).scaleb(2 * rng.randint(-15, 15)) * sign(rng), Decimal(b).scaleb(2 * rng.randint(-15, 15)) * sign(rng))
for i in range(400):
    ds = [rng.randint(2, 99)] + [rng.randint(0, 99) for _ in range(18)] + [rng.choice([1, 3, 49, 51, 99, rng.randint(1, 99)])]
    if i % 8 == 0:
        ds = [99] * 20
    row(value(ds, rng.randint(-20, 20), sign(rng)), value([rng.choice([2, 4, 8, 20, 40, 80])], rng.randint(-20, 20), sign(rng)))
for i in range(100):
    row(Decimal(0), value(sized(rng, rng.randint(1, 20)), rng.randint(-65, 62), sign(rng)))
    row(value(sized(rng, rng.randint(1, 20)), rng.randint(50, 62), sign(rng)), value(sized(rng, rng.randint(1, 20)), rng.randint(-65, -50), sign(rng)))
    row(value(sized(rng, rng.randint(1, 20)), rng.randint(-65, -50), sign(rng)), value(sized(rng, rng.randint(1, 20)), rng.randint(50, 62), sign(rng)))
)PY";
    ExpectOracleRows( dtfNumericDivision, sScript, 3500, true );
}

/*
 * A digit byte out of range anywhere in either operand of a division is
 * refused before any word is divided, with the general decoder's error;
 * the operands of every length are read in pieces of eight digits.
 */
TEST( NumericArithmeticTest, QuotientsRefuseABadDigitByteInAnyPiece )
{
    const stlUInt8 sBadBytes[2][3] = { { 0x00, 0x01, 0x66 }, { 0x00, 0x65, 0xFF } };    /* negative, positive */

    for( stlInt32 sLength = 1; sLength <= DTL_NUMERIC_MAX_DIGIT_COUNT; sLength++ )
    {
        for( stlInt32 sSide = 0; sSide < 2; sSide++ )
        {
            for( stlInt32 sPositive = 0; sPositive < 2; sPositive++ )
            {
                for( stlInt32 sPlace = 0; sPlace < sLength; sPlace++ )
                {
                    for( stlUInt8 sBad : sBadBytes[sPositive] )
                    {
                        /* a digit of 37 at each place; the other operand a long one of the same sign */
                        std::string sOperand = sPositive ? "C1" : "3E";
                        std::string sOther = sPositive ? "C1" : "3E";
                        for( stlInt32 i = 0; i < sLength; i++ )
                        {
                            sOperand += ( i == sPlace ) ? dtltest::Hex( &sBad, 1 ) : ( sPositive ? "26" : "40" );
                        }
                        for( stlInt32 i = 0; i < DTL_NUMERIC_MAX_DIGIT_COUNT + 1 - sLength; i++ )
                        {
                            sOther += sPositive ? "0D" : "59";
                        }
                        std::string sResult = ( sSide == 0 ) ? Apply( dtfNumericDivision, sOperand, sOther ) :
                            Apply( dtfNumericDivision, sOther, sOperand );
                        EXPECT_EQ( "ERR12006", sResult ) << sOperand << " on side " << sSide;
                    }
                }
            }
        }
    }

    /* a value with a length but no bytes, on either side */
    for( stlInt32 sSide = 0; sSide < 2; sSide++ )
    {
        Numeric sLeft;
        Numeric sRight;
        Numeric sResult;
        Errors  sErrors;
        sLeft.Set( "C10203" );
        sRight.Set( "C10405" );
        ( ( sSide == 0 ) ? sLeft : sRight ).mValue.mValue = NULL;
        EXPECT_EQ( STL_FAILURE, dtfNumericDivision( &sLeft, &sRight, &sResult, &sErrors ) ) << sSide;
        EXPECT_EQ( 12029, sErrors.Code() ) << sSide;
    }
}

/*
 * Products of operands of more than nine digits, taken in limbs of eight
 * digits: lengths on either side of a limb, digits of 99 that fill every
 * column, a single digit at either end, exponents that reach past the
 * range, next to operands short enough for one machine word.
 */
TEST( NumericArithmeticTest, ProductsOfLongOperandsMatchPythonDecimal )
{
    std::string sScript = std::string( PythonNumericHelpers() ) + R"PY(
rng = random.Random(1717)
def operand(rng):
    n = rng.choice([1, 7, 8, 9, 10, 15, 16, 17, 19, 20])
    k = rng.random()
    if k < 0.3:
        digits = [99] * n
    elif k < 0.45:
        digits = [1] + [0] * (n - 2) + [1] if n > 1 else [1]
    else:
        digits = [rng.randint(1, 99)] + [rng.randint(0, 99) for _ in range(n - 2)] + ([rng.randint(1, 99)] if n > 1 else [])
    e = rng.choice([rng.randint(-30, 30), rng.randint(-65, -50), rng.randint(45, 62)])
    v = from_digits(digits, e)
    return v * rng.choice([1, -1])
for i in range(3000):
    x = operand(rng)
    y = operand(rng)
    print("%s\t%s\t%s" % (enc(x), enc(y), arith('mul', x, y)))
)PY";
    ExpectOracleRows( dtfNumericMultiplication, sScript, 3000 );
}

/*
 * Products at every pair of operand lengths from 1 to 20 digits, so that
 * an operand ends anywhere in a word of eight digit bytes and the product
 * anywhere in its limbs: random digits, runs of 99, a single digit at
 * either end and leading zero digits the layer never writes; products
 * next to 1 (x times 1/x cut either way), whose first twenty digits are
 * runs of 99 the rounding carries through into a new lead; and both
 * moved to the exponent limits, where that carry decides between a
 * result and the overflow or zero.
 */
TEST( NumericArithmeticTest, ProductsAtEveryPairOfLengthsMatchPythonDecimal )
{
    std::string sScript = std::string( PythonNumericHelpers() ) + R"PY(
rng = random.Random(2020)
def digits_of(rng, n):
    k = rng.random()
    if k < 0.25:
        return [99] * n
    if k < 0.35:
        return [rng.randint(1, 99)] + [0] * (n - 2) + [rng.randint(1, 99)] if n > 1 else [rng.randint(1, 99)]
    return [rng.randint(1, 99)] + [rng.randint(0, 99) for _ in range(n - 2)] + ([rng.randint(1, 99)] if n > 1 else [])
def image(neg, e, ds):
    # any digit bytes, leading zero digits too, with the value they stand for
    head = (62 - e) if neg else (0x80 | (e + 65))
    text = "%02X" % head + "".join("%02X" % ((101 - d) if neg else (d + 1)) for d in ds)
    v = from_digits(ds, e)
    return text, (-v if neg else v)
def exponent(rng):
    return rng.choice([rng.randint(-20, 20), rng.randint(-20, 20), rng.randint(-65, -50), rng.randint(45, 62)])
for la in range(1, 21):
    for lb in range(1, 21):
        for k in range(3):
            x = image(rng.random() < 0.5, exponent(rng), digits_of(rng, la))
            y = image(rng.random() < 0.5, exponent(rng), digits_of(rng, lb))
            print("%s\t%s\t%s" % (x[0], y[0], finish(x[1] * y[1], 12060)))
# leading zero digits: the value of the digits after them
for n in [2, 8, 9, 10, 15, 16, 17, 20]:
    for z in [1, 2, 8, 9]:
        if z >= n:
            continue
        for lb in [1, 3, 4, 7, 8, 10, 11, 16, 20]:
            ds = [0] * z + digits_of(rng, n - z)
            x = image(rng.random() < 0.5, rng.randint(-10, 10), ds)
            y = image(rng.random() < 0.5, rng.randint(-10, 10), digits_of(rng, lb))
            print("%s\t%s\t%s" % (x[0], y[0], finish(x[1] * y[1], 12060)))
            print("%s\t%s\t%s" % (y[0], x[0], finish(x[1] * y[1], 12060)))
    # zeros then a last digit of 1: the product's digits all lie in its lowest words
    for lb in [1, 3, 4, 7, 8, 10, 11, 16, 20]:
        x = image(rng.random() < 0.5, rng.randint(-10, 10), [0] * (n - 1) + [1])
        y = image(rng.random() < 0.5, rng.randint(-10, 10), digits_of(rng, lb))
        print("%s\t%s\t%s" % (x[0], y[0], finish(x[1] * y[1], 12060)))
        print("%s\t%s\t%s" % (y[0], x[0], finish(x[1] * y[1], 12060)))
# x times 1/x cut to twenty digits, down or up: just under or over 1
for x0 in list(range(2, 100)) + [101, 997, 9999, 123457, 99999989, 1000000007, 98765432123456789]:
    for mode in [ROUND_DOWN, ROUND_HALF_UP, 'up']:
        x = Decimal(x0)
        y = Decimal(1) / x
        e = y.adjusted() // 2
        q = Decimal(1).scaleb(2 * (e - 19))
        y = y.quantize(q, rounding=ROUND_DOWN) + q if mode == 'up' else y.quantize(q, rounding=mode)
        for shift in [0, 61, -64, 62, -65]:
            for sx, sy in [(1, 1), (-1, 1), (1, -1), (-1, -1)]:
                a = x * sx
                b = y.scaleb(2 * shift) * sy
                if enc(a) is None or enc(b) is None or enc(b) == "80":
                    continue
                print("%s\t%s\t%s" % (enc(a), enc(b), finish(a * b, 12060)))
# x times 100^k // x just under 100^k, where twenty 99s round up to it
found = 0
for x0 in range(2, 20000):
    k = 20 + (len(str(x0)) + 1) // 2 - 1
    y0 = 100 ** k // x0
    if y0 >= 100 ** 20 or y0 % 100 == 0:
        continue
    if finish(Decimal(x0 * y0), 12060) != enc(Decimal(100) ** k):
        continue
    found += 1
    if found > 40:
        break
    for shift in [0, 62 - k, -65 - k, 63 - k, -66 - k]:
        a = Decimal(x0).scaleb(2 * (shift // 2)) * rng.choice([1, -1])
        b = Decimal(y0).scaleb(2 * (shift - shift // 2)) * rng.choice([1, -1])
        if enc(a) is None or enc(b) is None or enc(b) == "80":
            continue
        print("%s\t%s\t%s" % (enc(a), enc(b), finish(a * b, 12060)))
assert found > 40
)PY";
    ExpectOracleRows( dtfNumericMultiplication, sScript, 5000 );
}

/*
 * A digit byte outside its sign's range at every place of an operand of
 * every length, on either side: refused with the general decoder's error,
 * whatever the other operand.
 */
TEST( NumericArithmeticTest, ProductsRefuseABadDigitByteAnywhere )
{
    const struct
    {
        const char * mHead;       /* sign and exponent byte */
        stlUInt8     mGood;       /* a digit byte of that sign */
        stlUInt8     mBad[4];     /* bytes outside its range */
    } sSigns[] =
    {
        { "C1", 0x33, { 0x00, 0x65, 0x66, 0xFF } },
        { "3E", 0x33, { 0x00, 0x01, 0x66, 0x80 } },
    };
    const std::string sOthers[] = { Hex( "7" ), Hex( "-123456789.0123" ), Hex( "98765432109876543210.987654321098765432" ) };
    char sByte[3];

    for( auto & sSign : sSigns )
    {
        for( int sLength = 1; sLength <= DTL_NUMERIC_MAX_DIGIT_COUNT; sLength++ )
        {
            for( int sPlace = 0; sPlace < sLength; sPlace++ )
            {
                for( stlUInt8 sBad : sSign.mBad )
                {
                    std::string sImage = sSign.mHead;
                    for( int i = 0; i < sLength; i++ )
                    {
                        snprintf( sByte, sizeof( sByte ), "%02X", ( i == sPlace ) ? sBad : sSign.mGood );
                        sImage += sByte;
                    }
                    for( auto & sOther : sOthers )
                    {
                        EXPECT_EQ( "ERR12006", Apply( dtfNumericMultiplication, sImage, sOther ) ) << sImage;
                        EXPECT_EQ( "ERR12006", Apply( dtfNumericMultiplication, sOther, sImage ) ) << sImage;
                    }
                }
            }
        }
    }
}

/*
 * Images outside the normal form, where decimal arithmetic has no answer
 * of its own: leading or trailing zero digits, digits that are all zero,
 * digit bytes out of range for the sign, lone bytes and empty values.  The
 * table holds the results the operations gave for them (a copied operand
 * keeps its bytes as they were; a bad byte is refused with 12006, a bad
 * length with 12029), and they must stay so.
 */
TEST( NumericArithmeticTest, ImagesOutsideTheNormalFormKeepTheirResults )
{
    std::ifstream sFile( std::string( VEL_TEST_SOURCE_DIR ) + "/dtfNumericImageCases.tsv" );
    std::string   sLine;
    stlInt32      sChecked = 0;

    ASSERT_TRUE( sFile.good() );
    while( std::getline( sFile, sLine ) )
    {
        std::vector<std::string> sFields;
        size_t                   sStart = 0;
        size_t                   sTab;

        while( ( sTab = sLine.find( '\t', sStart ) ) != std::string::npos )
        {
            sFields.push_back( sLine.substr( sStart, sTab - sStart ) );
            sStart = sTab + 1;
        }
        sFields.push_back( sLine.substr( sStart ) );
        ASSERT_EQ( 4u, sFields.size() ) << sLine;
        EXPECT_EQ( sFields[3], Apply( OpByName( sFields[0] ), sFields[1], sFields[2] ) ) << sLine;
        sChecked++;
    }
    EXPECT_EQ( 600, sChecked );
}

/*
 * Number format models
 */
struct FormatCase
{
    const char * mModel;
    stlBool      mToNumber;
    stlInt32     mCode;          /* 0: compiles */
    const char * mMessage;       /* the error text, or NULL */
    stlInt32     mIntDigits;
    stlInt32     mFracDigits;
    stlInt32     mVDigits;
    stlInt32     mCommas;
    stlInt32     mSignPosition;
    stlInt32     mOutputLen;
    stlInt32     mLeadingZero;
    stlInt32     mIsUpper;
    stlUInt32    mFlags;
};

#define OK_TC( aModel, aInt, aFrac, aV, aComma, aSign, aOut, aZero, aUpper, aFlags ) \
    { aModel, STL_FALSE, 0, NULL, aInt, aFrac, aV, aComma, aSign, aOut, aZero, aUpper, aFlags }
#define OK_TN( aModel, aOut ) \
    { aModel, STL_TRUE, 0, NULL, -1, -1, -1, -1, 0, aOut, -1, 1, 0 }
#define BAD( aModel, aToNumber, aCode, aMessage ) \
    { aModel, aToNumber, aCode, aMessage, 0, 0, 0, 0, 0, 0, 0, 0, 0 }

const FormatCase FORMAT_CASES[] =
{
    OK_TC( "9,999.99", 4, 2, 0, 1, 0, 9, 0, 1, DTF_NUMBER_FLAG_DECIMAL ),
    OK_TC( "S0000", 4, 0, 0, 0, -1, 5, 1, 1, DTF_NUMBER_FLAG_SIGN | DTF_NUMBER_FLAG_ZERO ),
    OK_TC( "0000S", 4, 0, 0, 0, 1, 5, 1, 1, DTF_NUMBER_FLAG_SIGN | DTF_NUMBER_FLAG_ZERO ),
    OK_TC( "FMS999", 3, 0, 0, 0, -1, 4, 0, 1, DTF_NUMBER_FLAG_FM | DTF_NUMBER_FLAG_SIGN ),
    OK_TC( "SFM999", 3, 0, 0, 0, -1, 4, 0, 1, DTF_NUMBER_FLAG_FM | DTF_NUMBER_FLAG_SIGN ),
    OK_TC( "999MI", 3, 0, 0, 0, 1, 4, 0, 1, DTF_NUMBER_FLAG_MI ),
    OK_TC( "999PR", 3, 0, 0, 0, 0, 5, 0, 1, DTF_NUMBER_FLAG_PR ),
    OK_TC( "99.9PR", 2, 1, 0, 0, 0, 6, 0, 1, DTF_NUMBER_FLAG_PR | DTF_NUMBER_FLAG_DECIMAL ),
    OK_TC( "9.99EEEE", 1, 2, 0, 0, 0, 10, 0, 1, DTF_NUMBER_FLAG_EEEE | DTF_NUMBER_FLAG_DECIMAL ),
    OK_TC( "9.99EEEES", 1, 2, 0, 0, 1, 10, 0, 1, DTF_NUMBER_FLAG_EEEE | DTF_NUMBER_FLAG_DECIMAL | DTF_NUMBER_FLAG_SIGN ),
    OK_TC( "9.99EEEEMI", 1, 2, 0, 0, 1, 10, 0, 1, DTF_NUMBER_FLAG_EEEE | DTF_NUMBER_FLAG_DECIMAL | DTF_NUMBER_FLAG_MI ),
    OK_TC( "9.99eeeepr", 1, 2, 0, 0, 0, 11, 0, 1, DTF_NUMBER_FLAG_EEEE | DTF_NUMBER_FLAG_DECIMAL | DTF_NUMBER_FLAG_PR ),
    OK_TC( "99V99", 4, 0, 2, 0, 0, 5, 0, 1, DTF_NUMBER_FLAG_V ),
    OK_TC( "99V", 2, 0, 0, 0, 0, 3, 0, 1, 0 ),
    OK_TC( "9V99EEEE", 3, 0, 2, 0, 0, 9, 0, 1, DTF_NUMBER_FLAG_V | DTF_NUMBER_FLAG_EEEE ),
    OK_TC( "RN", 0, 0, 0, 0, 0, 15, 0, 1, DTF_NUMBER_FLAG_RN ),
    OK_TC( "Rn", 0, 0, 0, 0, 0, 15, 0, 1, DTF_NUMBER_FLAG_RN ),
    OK_TC( "rn", 0, 0, 0, 0, 0, 15, 0, 0, DTF_NUMBER_FLAG_RN ),
    OK_TC( "FMRN", 0, 0, 0, 0, 0, 15, 0, 1, DTF_NUMBER_FLAG_RN | DTF_NUMBER_FLAG_FM ),
    OK_TC( "fmrn", 0, 0, 0, 0, 0, 15, 0, 0, DTF_NUMBER_FLAG_RN | DTF_NUMBER_FLAG_FM ),
    OK_TC( "XXXX", 0, 0, 0, 0, 0, 5, 0, 1, DTF_NUMBER_FLAG_X ),
    OK_TC( "xxXX", 0, 0, 0, 0, 0, 5, 0, 0, DTF_NUMBER_FLAG_X ),
    OK_TC( "0XXX", 1, 0, 0, 0, 0, 5, 1, 1, DTF_NUMBER_FLAG_X | DTF_NUMBER_FLAG_ZERO ),
    OK_TC( "09XX", 2, 0, 0, 0, 0, 5, 1, 1, DTF_NUMBER_FLAG_X | DTF_NUMBER_FLAG_ZERO ),
    OK_TC( "9,099", 4, 0, 0, 1, 0, 6, 2, 1, DTF_NUMBER_FLAG_ZERO ),
    OK_TC( "$9,999", 4, 0, 0, 1, 0, 7, 0, 1, DTF_NUMBER_FLAG_DOLLAR ),
    OK_TC( "B9.00", 1, 2, 0, 0, 0, 5, 0, 1, DTF_NUMBER_FLAG_BLANK | DTF_NUMBER_FLAG_DECIMAL ),
    OK_TC( "", 0, 0, 0, 0, 0, 1, 0, 1, 0 ),
    BAD( "9S9", STL_FALSE, 12166, NULL ),
    BAD( "MI999", STL_FALSE, 12166, NULL ),
    BAD( "S999MI", STL_FALSE, 12168, "cannot use MI and S PR together" ),
    BAD( "S999PR", STL_FALSE, 12168, "cannot use PR and S MI together" ),
    BAD( "999MIS", STL_FALSE, 12166, NULL ),
    BAD( "9.99EEEE9", STL_FALSE, 12166, NULL ),
    BAD( "EEEE", STL_FALSE, 12166, NULL ),
    BAD( "9,9.9EEEE", STL_FALSE, 12166, NULL ),
    BAD( "9.9V9", STL_FALSE, 12168, "cannot use V and decimal point together" ),
    BAD( "9V9.9", STL_FALSE, 12168, "cannot use decimal point and V together" ),
    BAD( "RN9", STL_FALSE, 12166, NULL ),
    BAD( "9RN", STL_FALSE, 12166, NULL ),
    BAD( "RNRN", STL_FALSE, 12166, NULL ),
    BAD( "FMRNRN", STL_FALSE, 12166, NULL ),
    BAD( "9XX", STL_FALSE, 12166, NULL ),
    BAD( "X.X", STL_FALSE, 12166, NULL ),
    BAD( "X,X", STL_FALSE, 12166, NULL ),
    BAD( "SXX", STL_FALSE, 12166, NULL ),
    BAD( "XXMI", STL_FALSE, 12166, NULL ),
    BAD( "X9", STL_FALSE, 12166, NULL ),
    BAD( "$$99", STL_FALSE, 12134, "format code appears twice" ),
    BAD( "99.9.9", STL_FALSE, 12134, NULL ),
    BAD( "S9S", STL_FALSE, 12134, NULL ),
    BAD( "9VV9", STL_FALSE, 12134, NULL ),
    BAD( "BB99", STL_FALSE, 12166, NULL ),
    BAD( "FMFM99", STL_FALSE, 12166, NULL ),
    BAD( "9FM", STL_FALSE, 12166, NULL ),
    BAD( ",99", STL_FALSE, 12166, NULL ),
    BAD( "9A9", STL_FALSE, 12166, "invalid number format model" ),
    BAD( "919", STL_FALSE, 12166, NULL ),
    BAD( "9E", STL_FALSE, 12166, NULL ),
    BAD( "99999999999999999999999999999999999999999999999999999999999999999", STL_FALSE, 12165,
         "number format value exceeds maximum length (64)" ),
    BAD( "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", STL_FALSE, 12165,
         "number format value exceeds maximum length (63)" ),
    /* TO_NUMBER */
    OK_TN( "B9,999.99", 9 ),
    OK_TN( "9,999.99", 0 ),
    OK_TN( "B9.9EEEE", 9 ),
    BAD( "99V9", STL_TRUE, 12166, NULL ),
    BAD( "RN", STL_TRUE, 12166, NULL ),
    BAD( "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", STL_TRUE, 12165,
         "number format value exceeds maximum length (63)" ),
    BAD( "99999999999999999999999999999999999999999999999999999999999999999", STL_TRUE, 12165, NULL ),
};

TEST( NumberFormatTest, ModelsCompileOrFailWithTheirCode )
{
    for( const FormatCase & sCase : FORMAT_CASES )
    {
        dtfNumberFormatInfo sInfo;
        Errors              sErrors;
        stlStatus           sStatus;
        stlInt64            sLength = (stlInt64)strlen( sCase.mModel );

        memset( &sInfo, 0x5A, sizeof( sInfo ) );
        sStatus = sCase.mToNumber ?
            dtfGetNumberFormatInfoForToNumber( DTL_TYPE_NUMBER, sCase.mModel, sLength, &sInfo, sizeof( sInfo ),
                                               NULL, NULL, &sErrors ) :
            dtfGetNumberFormatInfoForToChar( DTL_TYPE_NUMBER, sCase.mModel, sLength, &sInfo, sizeof( sInfo ),
                                             NULL, NULL, &sErrors );
        if( sCase.mCode != 0 )
        {
            EXPECT_EQ( STL_FAILURE, sStatus ) << sCase.mModel;
            EXPECT_EQ( sCase.mCode, sErrors.Code() ) << sCase.mModel;
            if( sCase.mMessage != NULL )
            {
                EXPECT_EQ( sCase.mMessage, sErrors.Message() ) << sCase.mModel;
            }
            continue;
        }
        ASSERT_EQ( STL_SUCCESS, sStatus ) << sCase.mModel << ": " << sErrors.Message();
        EXPECT_STREQ( sCase.mModel, sInfo.mFormat );
        EXPECT_EQ( sLength, sInfo.mFormatLen );
        EXPECT_EQ( sCase.mOutputLen, sInfo.mOutputLen ) << sCase.mModel;
        EXPECT_EQ( sCase.mIsUpper, sInfo.mIsUpper ) << sCase.mModel;
        if( sCase.mToNumber )
        {
            EXPECT_EQ( nullptr, (void *)sInfo.mToCharFunc ) << sCase.mModel;
            continue;
        }
        EXPECT_EQ( sCase.mIntDigits, sInfo.mIntDigitCount ) << sCase.mModel;
        EXPECT_EQ( sCase.mFracDigits, sInfo.mFracDigitCount ) << sCase.mModel;
        EXPECT_EQ( sCase.mVDigits, sInfo.mVDigitCount ) << sCase.mModel;
        EXPECT_EQ( sCase.mCommas, sInfo.mCommaCount ) << sCase.mModel;
        EXPECT_EQ( sCase.mSignPosition, sInfo.mSignPosition ) << sCase.mModel;
        EXPECT_EQ( sCase.mLeadingZero, sInfo.mLeadingZeroPos ) << sCase.mModel;
        EXPECT_EQ( sCase.mFlags, sInfo.mFlags ) << sCase.mModel;
        EXPECT_NE( nullptr, (void *)sInfo.mToCharFunc ) << sCase.mModel;
    }
}

TEST( NumberFormatTest, RendererFollowsTheModelKindAndTheValueType )
{
    struct RendererCase
    {
        const char                * mModel;
        dtlDataType                 mType;
        const dtfToCharFormatFunc * mList;
    };
    const RendererCase sCases[] =
    {
        { "9.99", DTL_TYPE_NUMBER, dtfToCharFormatFuncList },
        { "99V99", DTL_TYPE_NATIVE_DOUBLE, dtfToCharVFormatFuncList },
        { "9V9EEEE", DTL_TYPE_NATIVE_REAL, dtfToCharEEEEFormatFuncList },
        { "RN", DTL_TYPE_NUMBER, dtfToCharRNFormatFuncList },
        { "XX", DTL_TYPE_NATIVE_DOUBLE, dtfToCharXFormatFuncList },
    };

    for( const RendererCase & sCase : sCases )
    {
        dtfNumberFormatInfo sInfo;
        Errors              sErrors;

        ASSERT_EQ( STL_SUCCESS, dtfGetNumberFormatInfoForToChar( sCase.mType, sCase.mModel,
                                                                 (stlInt64)strlen( sCase.mModel ), &sInfo,
                                                                 sizeof( sInfo ), NULL, NULL, &sErrors ) );
        EXPECT_EQ( (void *)sCase.mList[sCase.mType], (void *)sInfo.mToCharFunc ) << sCase.mModel;
    }

    /* the fields the renderers read */
    dtfNumberFormatInfo sInfo;
    Errors              sErrors;
    ASSERT_EQ( STL_SUCCESS, dtfGetNumberFormatInfoForToChar( DTL_TYPE_NUMBER, "FM99.090", 8, &sInfo, sizeof( sInfo ),
                                                             NULL, NULL, &sErrors ) );
    EXPECT_EQ( &sInfo.mFormat[2], sInfo.mFirstDigit );
    EXPECT_EQ( 3, sInfo.mLastFracZeroPos );
    EXPECT_TRUE( sInfo.mFracDigitOdd );
    ASSERT_EQ( STL_SUCCESS, dtfGetNumberFormatInfoForToChar( DTL_TYPE_NUMBER, "99V999", 6, &sInfo, sizeof( sInfo ),
                                                             NULL, NULL, &sErrors ) );
    EXPECT_TRUE( sInfo.mVDigitOdd );
}

TEST( NumberFormatTest, KeywordSearchIgnoresCaseWithinTheModel )
{
    EXPECT_EQ( DTF_NUMBER_FMT_FM, dtfGetNumberFormatKeyWord( "fm9" )->mKeyWordId );
    EXPECT_EQ( DTF_NUMBER_FMT_FM, dtfGetNumberFormatKeyWord( "Fm9" )->mKeyWordId );
    EXPECT_EQ( DTF_NUMBER_FMT_EEEE_LOWER, dtfGetNumberFormatKeyWord( "eeee" )->mKeyWordId );
    EXPECT_EQ( DTF_NUMBER_FMT_X_LOWER, dtfGetNumberFormatKeyWord( "x" )->mKeyWordId );
    EXPECT_EQ( nullptr, dtfGetNumberFormatKeyWord( "EEE" ) );
    EXPECT_EQ( nullptr, dtfGetNumberFormatKeyWord( "fx" ) );
    EXPECT_EQ( nullptr, dtfGetNumberFormatKeyWord( "1" ) );
    for( stlInt32 i = 0; i < DTF_NUMBER_FMT_KEYWORD_COUNT; i++ )
    {
        EXPECT_EQ( i, dtfNumberFormattingKeyword[i].mKeyWordId );
    }

    /* a NUL inside the given length is no keyword */
    dtfNumberFormatInfo sInfo;
    Errors              sErrors;
    EXPECT_EQ( STL_FAILURE, dtfGetNumberFormatInfoForToChar( DTL_TYPE_NUMBER, "9\0" "9", 3, &sInfo, sizeof( sInfo ),
                                                             NULL, NULL, &sErrors ) );
    EXPECT_EQ( 12166, sErrors.Code() );
    /* the record is written whole only into a buffer that holds it */
    EXPECT_EQ( STL_FAILURE, dtfGetNumberFormatInfoForToChar( DTL_TYPE_NUMBER, "99", 2, &sInfo, 100, NULL, NULL,
                                                             &sErrors ) );
    EXPECT_EQ( 12151, sErrors.Code() );
    EXPECT_EQ( STL_FAILURE, dtfGetNumberFormatInfoForToChar( 25, "99", 2, &sInfo, sizeof( sInfo ), NULL, NULL,
                                                             &sErrors ) );
    EXPECT_EQ( 12178, sErrors.Code() );
}

} // namespace
