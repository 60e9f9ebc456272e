/*
 * dtlNumericStringTest.cpp: NUMERIC images as text: the plain form, the
 * exponent form within an available size, the cast renderings, the text
 * lengths and the display resize of numeric text.
 */
#include <cstring>
#include <dtlNumericTestSupport.h>

using namespace dtltest;

namespace
{

// One row for both render tables: the value, the room it gets, and either the text or the error
// expected.
struct RenderCase
{
    const char * mValue;      /* text of the value */
    stlInt64     mSize;       /* available size */
    const char * mText;       /* NULL: fails with mCode */
    // Read only where mText is NULL; the other rows carry 0.
    stlInt32     mCode;
};

// The renderers share one signature, so one helper serves dtdToStringFromNumeric and both casts. A
// failure is folded into the result as "ERR" and the code, which lets callers compare a single
// string.
std::string Render( stlStatus ( *aFunc )( const dtlDataValue *, stlInt64, stlChar *, stlInt64 *, stlErrorStack * ),
                    const RenderCase & aCase, Errors & aErrors )
{
    Numeric  sValue = NumericFromText( aCase.mValue );
    // Has to be larger than the largest mSize in the tables, 200, because the byte at index mSize
    // is read back below.
    stlChar  sText[256];
    stlInt64 sLength = -1;

    // The fill makes a write one byte past the available size visible. A terminating zero put
    // there would fail the check as well.
    memset( sText, '#', sizeof( sText ) );
    if( aFunc( &sValue, aCase.mSize, sText, &sLength, &aErrors ) != STL_SUCCESS )
    {
        return "ERR" + std::to_string( aErrors.Code() );
    }
    EXPECT_LE( sLength, aCase.mSize ) << aCase.mValue;
    /* nothing written past the available size */
    EXPECT_EQ( '#', sText[aCase.mSize] ) << aCase.mValue << " in " << aCase.mSize;
    // The text is cut at the returned length; a terminating zero is not looked for.
    return std::string( sText, (size_t)sLength );
}

// The exponent part is paid for first. 12345678 in 7 gives 3 characters to "E+7" and 4 to "1.23";
// in 5 the 2 left would end in a bare point, so one digit stays. A minus sign takes one more
// place. Rounding is half up and may carry: 99999 in 4 becomes 1E+5, but 9999999999 in 4 becomes
// 1E+10, one character too long, and fails.
const RenderCase TO_STRING_CASES[] =
{
    /* the plain form: no "0" before the point */
    { "0.5", 10, ".5", 0 },
    { "0.05", 10, ".05", 0 },
    { "-0.05", 10, "-.05", 0 },
    { "100", 10, "100", 0 },
    { "1200", 10, "1200", 0 },
    { "-1.5", 10, "-1.5", 0 },
    { "12.34", 10, "12.34", 0 },
    { "1.05", 10, "1.05", 0 },
    { "0", 1, "0", 0 },
    { "0", 0, NULL, 12078 },
    { "1E-130", 200, ".0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                     "000000000000000000000000000000000000000001", 0 },
    /* the exponent form when the plain one does not fit */
    { "12345678", 8, "12345678", 0 },
    { "12345678", 7, "1.23E+7", 0 },
    { "12345678", 6, "1.2E+7", 0 },
    { "12345678", 5, "1E+7", 0 },
    { "12345678", 4, "1E+7", 0 },
    { "12345678", 3, NULL, 12078 },
    { "99999", 4, "1E+5", 0 },
    { "0.0005", 4, "5E-4", 0 },
    { "-12345678", 6, "-1E+7", 0 },
    { "-12345678", 7, "-1.2E+7", 0 },
    { "9999999999", 4, NULL, 12078 },          /* the carry lengthens the exponent */
    { "9999999999", 5, "1E+10", 0 },
    { "0.00012345", 8, "1.235E-4", 0 },
    { "1E125", 6, "1E+125", 0 },
    { "1E125", 5, NULL, 12078 },
};

TEST( NumericRenderTest, PlainFormOrExponentFormWithinTheAvailableSize )
{
    for( const RenderCase & sCase : TO_STRING_CASES )
    {
        Errors      sErrors;
        std::string sText = Render( dtdToStringFromNumeric, sCase, sErrors );

        if( sCase.mText == NULL )
        {
            EXPECT_EQ( "ERR" + std::to_string( sCase.mCode ), sText ) << sCase.mValue << " in " << sCase.mSize;
        }
        else
        {
            EXPECT_EQ( sCase.mText, sText ) << sCase.mValue << " in " << sCase.mSize;
        }
    }
}

/* Random values: the plain form is Python's, and the exponent form keeps as many rounded digits as fit. */
TEST( NumericRenderTest, RandomValuesRenderLikePython )
{
    // The script rebuilds the rule on its own. room is the size less the sign, and under 4 not
    // even "1E+7" fits. keep is what the exponent leaves, less one for the point when more than
    // one digit could stand. For 12345678 in 7, keep goes from 4 to 3 and the value is rounded to
    // 123E+5. The exponent is then taken again from the rounded value, since a carry can lengthen
    // it, and the size is checked once more.
    std::string sScript = std::string( PythonNumericHelpers() ) + R"PY(
rng = random.Random(31)
for i in range(3000):
    d = rand_image_value(rng, rng.choice([1, 5, 20, 40]), -130, 125)
    size = rng.randint(1, 50)
    p = plain(d)
    if len(p) <= size:
        out = p
    else:
        sign = '-' if d < 0 else ''
        room = size - len(sign)
        x = abs(d).adjusted()
        def suffix(x):
            return 'E' + ('-' if x < 0 else '+') + str(abs(x))
        if room < 4 or room <= len(suffix(x)):
            out = "ERR12078"
        else:
            keep = room - len(suffix(x))
            if keep > 1:
                keep -= 1
            q = abs(d).quantize(Decimal(1).scaleb(x - keep + 1), rounding=ROUND_HALF_UP)
            x2 = q.adjusted()
            digits = str(q.as_tuple().digits and int(''.join(map(str, q.as_tuple().digits)))).rstrip('0')
            mant = digits[0] + ('.' + digits[1:] if len(digits) > 1 else '')
            out = sign + mant + suffix(x2)
            if len(out) > size:
                out = "ERR12078"
    print("%s\t%d\t%s" % (enc(d), size, out))
)PY";
    auto sRows = SplitLines( RunPython( sScript ) );
    stlInt32 sChecked = 0;

    ASSERT_GE( sRows.size(), 3000u );
    for( auto & sRow : sRows )
    {
        // Rows without three columns are passed over here, and the count after the loop makes sure
        // that no real row was lost that way.
        if( sRow.size() < 3 )
        {
            continue;
        }
        Numeric  sValue;
        Errors   sErrors;
        // Sizes go up to 50, so the byte after the available size, read below, is still inside the
        // buffer.
        stlChar  sText[64];
        stlInt64 sLength = 0;

        // The value is loaded from the script's enc() form, not parsed from number text as Render
        // does.
        sValue.Set( sRow[0] );
        memset( sText, '#', sizeof( sText ) );
        if( dtdToStringFromNumeric( &sValue, std::stoll( sRow[1] ), sText, &sLength, &sErrors ) == STL_SUCCESS )
        {
            EXPECT_EQ( sRow[2], std::string( sText, (size_t)sLength ) ) << sRow[0] << " in " << sRow[1];
            EXPECT_EQ( '#', sText[std::stoll( sRow[1] )] ) << sRow[0] << " in " << sRow[1];
        }
        else
        {
            // The script writes a refusal as "ERR12078", so this also fails when Python expected a
            // text, or when the code is another one.
            EXPECT_EQ( sRow[2], "ERR" + std::to_string( sErrors.Code() ) ) << sRow[0] << " in " << sRow[1];
        }
        sChecked++;
    }
    EXPECT_EQ( 3000, sChecked );
}

// Unlike the table above, digits after the point are rounded away before the exponent form is
// tried. 19.96 in 4 has room for one decimal, rounds to 20.0 and drops the zero: "20". 12.34 in 3
// gives "12", as a point in the last place would be of no use. 0.000000000001234 in 8 would show
// nothing but zeros, so it goes to the exponent form, and 0.0012 in 3 has no room for the four
// characters of "1E-3".
const RenderCase CAST_CASES[] =
{
    { "19.96", 4, "20", 0 },
    { "99.96", 4, "100", 0 },
    { "99.96", 2, NULL, 12078 },             /* all nines, and no room for the exponent form */
    { "12.34", 3, "12", 0 },
    { "12.34", 4, "12.3", 0 },
    { "12.35", 4, "12.4", 0 },
    { "-12.35", 5, "-12.4", 0 },
    { "123.45", 3, "123", 0 },
    { "1.05", 3, "1.1", 0 },
    { "1.04", 3, "1", 0 },
    /* below 1 */
    { "0.0096", 3, ".01", 0 },
    { "0.99", 2, "1", 0 },
    { "0.123456789012", 6, ".12346", 0 },
    { "0.000000000001234", 8, "1.23E-12", 0 },
    { "0.0012", 3, NULL, 12078 },
    /* integers that do not fit go to the exponent form */
    { "123456", 5, "1E+5", 0 },
    { "123456", 6, "123456", 0 },
    { "0", 1, "0", 0 },
};

TEST( NumericRenderTest, CastToTextRoundsIntoTheAvailableSize )
{
    for( const RenderCase & sCase : CAST_CASES )
    {
        Errors      sErrors;
        std::string sText = Render( dtdCastNumericToString, sCase, sErrors );

        if( sCase.mText == NULL )
        {
            EXPECT_EQ( "ERR" + std::to_string( sCase.mCode ), sText ) << sCase.mValue << " in " << sCase.mSize;
        }
        else
        {
            EXPECT_EQ( sCase.mText, sText ) << sCase.mValue << " in " << sCase.mSize;
        }
    }

    // This cast refuses to lose digits: 12.34 in 4 fails, where the rounding cast above gives
    // "12.3", and passes once the size is 5. Render does not read the text and code of the row.
    RenderCase sWhole = { "12.34", 4, NULL, 12078 };
    Errors     sErrors;
    EXPECT_EQ( "ERR12078", Render( dtdCastNumericToNonTruncateString, sWhole, sErrors ) );
    sWhole.mSize = 5;
    EXPECT_EQ( "12.34", Render( dtdCastNumericToNonTruncateString, sWhole, sErrors ) );
}

// Lengths expected for one value: the minimum, the plain form and the exponent form.
struct LengthCase
{
    const char * mValue;
    // In these rows a minus sign counts, while decimals after an integer part and trailing zeros
    // do not: -1.5, 12.34 and 1200 each give 2.
    stlInt64     mMin;
    stlInt64     mPlain;
    // Room for the exponent form, with the point counted even for a single digit. -0.05 is
    // "-5E-2", five characters, and its row says 6; 1E-130 has 7 for the same reason. 12.34 as
    // "1.234E+1" takes exactly 8.
    stlInt64     mExponent;
};

const LengthCase LENGTH_CASES[] =
{
    { "-0.05", 2, 4, 6 },
    { "1200", 2, 4, 6 },
    { "0", 1, 1, 1 },
    { "12.34", 2, 5, 8 },
    { "-1.5", 2, 4, 7 },
    { "1E-130", 1, 131, 7 },
    { "12345678901234567890123456789012345678E50", 38, 88, 43 },
    { "-12345678901234567890123456789012345678E50", 39, 89, 44 },
};

TEST( NumericRenderTest, TextLengthsMatchWhatTheRenderersWrite )
{
    for( const LengthCase & sCase : LENGTH_CASES )
    {
        Numeric  sValue = NumericFromText( sCase.mValue );
        stlInt64 sMin = 0;
        stlInt64 sPlain = 0;
        stlInt64 sExponent = 0;

        dtlGetStringLengthFromNumeric( &sValue, &sMin, &sPlain, &sExponent );
        EXPECT_EQ( sCase.mMin, sMin ) << sCase.mValue;
        EXPECT_EQ( sCase.mPlain, sPlain ) << sCase.mValue;
        EXPECT_EQ( sCase.mExponent, sExponent ) << sCase.mValue;
        // The plain length is also held against the text itself, so a wrong figure in the table
        // cannot pass unnoticed.
        EXPECT_EQ( (stlInt64)NumericText( sValue ).size(), sPlain ) << sCase.mValue;
        dtlGetValidNumberLengthFromNumeric( &sValue, &sMin );
        EXPECT_EQ( sCase.mMin, sMin ) << sCase.mValue;
    }
}

/*
 * Display resize: a value that cannot be shown fails with the error stack
 * untouched (the tool then prints "#"s); a text that is not a number fails
 * with an error.
 */
struct ResizeCase
{
    const char * mText;
    stlInt64     mWidth;
    const char * mResult;     /* NULL: fails */
    stlInt32     mCode;       /* 0: fails without an error */
};

// The resize works from the text and does not round decimals to stay plain: 1234.5 in 5 is "1E+3".
// A text that fits keeps its trailing zeros, as 1.50 does, though a zero value shrinks to "0" and
// loses its sign. 99999 in 4 is refused here, while dtdToStringFromNumeric gives "1E+5". The
// limits show at the end: 46 digits pass and 47 fail with 12060, and exponent 65535 passes where
// 70000 does not.
const ResizeCase RESIZE_CASES[] =
{
    { "12345.678", 6, "1.2E+4", 0 },
    { "12345.678", 3, NULL, 0 },
    { "12345.678", 9, "12345.678", 0 },
    { "-0.00123", 8, "-.00123", 0 },
    { "-0.00123", 6, "-1E-3", 0 },
    { "1.50", 10, "1.50", 0 },
    { "1500", 10, "1500", 0 },
    { "1500", 3, NULL, 0 },
    { "1234.5", 5, "1E+3", 0 },
    { "99999", 4, NULL, 0 },                 /* rounding could need a fifth character */
    { "99999", 5, "99999", 0 },
    { "1E+10", 5, "1E+10", 0 },
    { "1E+10", 4, NULL, 0 },
    { "1.2E-3", 10, ".0012", 0 },
    { "   -000  ", 3, "0", 0 },
    { "1,234,567", 7, "1234567", 0 },        /* group separators are passed over */
    { "0.000", 3, "0", 0 },
    { "9.99", 2, NULL, 0 },
    { "123", 0, NULL, 0 },
    { "1.2.3", 10, NULL, 12006 },
    { "1E", 10, NULL, 12006 },
    { "E5", 10, NULL, 12006 },
    { "1Ex", 10, NULL, 12006 },
    { "", 10, NULL, 12006 },
    { "-", 10, NULL, 12006 },
    /* no digit at all is no number; zeros after a point are a zero */
    { "abc", 10, NULL, 12006 },
    { "-,", 10, NULL, 12006 },
    { ".", 10, NULL, 12006 },
    { ".000", 10, "0", 0 },
    { "-0.0", 10, "0", 0 },
    { "1E70000", 10, NULL, 12060 },
    { "1234567890123456789012345678901234567890123456", 50, "1234567890123456789012345678901234567890123456", 0 },
    { "12345678901234567890123456789012345678901234567", 50, NULL, 12060 },
    { "1E65535", 8, "1E+65535", 0 },
};

TEST( NumericResizeTest, TextIsReRenderedWithinTheWidth )
{
    for( const ResizeCase & sCase : RESIZE_CASES )
    {
        Errors   sErrors;
        // Larger than the widest width in the table, 50.
        stlChar  sText[64];
        stlInt64 sLength = -1;
        stlStatus sStatus = dtlResizeNumberStringToString( sCase.mText, (stlInt64)strlen( sCase.mText ), sCase.mWidth,
                                                           sText, &sLength, &sErrors );
        if( sCase.mResult != NULL )
        {
            // Fatal, because after a failed call sLength may still be -1 and could not be used to
            // build the string below.
            ASSERT_EQ( STL_SUCCESS, sStatus ) << sCase.mText << " in " << sCase.mWidth;
            EXPECT_EQ( sCase.mResult, std::string( sText, (size_t)sLength ) ) << sCase.mText;
            EXPECT_LE( sLength, sCase.mWidth );
            continue;
        }
        EXPECT_EQ( STL_FAILURE, sStatus ) << sCase.mText << " in " << sCase.mWidth;
        // Both kinds of refusal return STL_FAILURE, so the error stack is what tells a value too
        // wide to show from a text that is no number.
        if( sCase.mCode == 0 )
        {
            EXPECT_EQ( 0, sErrors.Depth() ) << sCase.mText;
        }
        else
        {
            EXPECT_EQ( sCase.mCode, sErrors.Code() ) << sCase.mText;
        }
    }
}

/* The tool resizes the layer's own text: every rendering fits or is refused cleanly. */
TEST( NumericResizeTest, ResizeOfRenderedValuesKeepsTheirDigits )
{
    // Widths of 1 to 30 against values of up to 20 digits and exponents within 40 either way, so
    // some texts fit as they are and others need the exponent form or are refused.
    std::string sScript = std::string( PythonNumericHelpers() ) + R"PY(
rng = random.Random(77)
for i in range(2000):
    d = rand_image_value(rng, rng.choice([1, 6, 20]), -40, 40)
    print("%s\t%d" % (enc(d), rng.randint(1, 30)))
)PY";
    auto sRows = SplitLines( RunPython( sScript ) );

    ASSERT_GE( sRows.size(), 2000u );
    for( auto & sRow : sRows )
    {
        if( sRow.size() < 2 )
        {
            continue;
        }
        Numeric     sValue;
        Errors      sErrors;
        stlChar     sText[64];
        stlInt64    sLength = 0;
        stlInt64    sWidth = std::stoll( sRow[1] );
        std::string sPlain;

        sValue.Set( sRow[0] );
        sPlain = NumericText( sValue );
        if( dtlResizeNumberStringToString( sPlain.c_str(), (stlInt64)sPlain.size(), sWidth, sText, &sLength,
                                           &sErrors ) == STL_SUCCESS )
        {
            EXPECT_LE( sLength, sWidth ) << sPlain;
            // A plain text that already fits has to come back unchanged, character for character.
            if( (stlInt64)sPlain.size() <= sWidth )
            {
                EXPECT_EQ( sPlain, std::string( sText, (size_t)sLength ) );
            }
        }
        else
        {
            // The values are real numbers, so a refusal can only mean lack of room: the stack
            // stays empty, and the plain text has to be wider than the width. A refusal of a text
            // that fits would fail the second check.
            EXPECT_EQ( 0, sErrors.Depth() ) << sPlain << " in " << sWidth;
            EXPECT_GT( (stlInt64)sPlain.size(), sWidth );
        }
    }
}

} // namespace

/*
 * The number forms every reader of SQL text cuts alike: each form's length
 * at the start of the text, or 0 where the form does not match there.
 */
TEST( NumberLiteralFormsTest, EachFormIsMeasuredFromTheStartOfTheText )
{
    const struct
    {
        const char * mText;
        // Length of the digits at the start, counted whatever follows them: 1 for "1.5E-3 " as
        // well as for "1e".
        stlInt64     mInteger;
        // Needs a point and at least one digit beside it, on either side: "12." gives 3 and ".5"
        // gives 2, but "." gives 0. A second point ends it, so "1.2.3" gives 3.
        stlInt64     mExact;
        // Needs a digit after the exponent mark and its sign, so "1e" and "1e+" give 0 while
        // "1.e+5" gives 5. What follows is left out: ".5e5x" gives 4.
        stlInt64     mApproximate;
        // Set for "1..10", where the point after the 1 belongs to a range. mExact still reports 2
        // there, for "1.", so a reader needs this flag to stop after the integer.
        stlBool      mBeforeRange;
    } sCases[] = {
        { "12", 2, 0, 0, STL_FALSE },
        { "12.5", 2, 4, 0, STL_FALSE },
        { "12.", 2, 3, 0, STL_FALSE },
        { ".5", 0, 2, 0, STL_FALSE },
        { ".", 0, 0, 0, STL_FALSE },
        { ".e5", 0, 0, 0, STL_FALSE },
        { "1.2.3", 1, 3, 0, STL_FALSE },
        { "1..10", 1, 2, 0, STL_TRUE },
        { "1e5", 1, 0, 3, STL_FALSE },
        { "1.5E-3 ", 1, 3, 6, STL_FALSE },
        { "1.e+5", 1, 2, 5, STL_FALSE },
        { ".5e5x", 0, 2, 4, STL_FALSE },
        { "1e", 1, 0, 0, STL_FALSE },
        { "1e+", 1, 0, 0, STL_FALSE },
        { "1.1.5", 1, 3, 0, STL_FALSE },
        { "abc", 0, 0, 0, STL_FALSE },
        { "", 0, 0, 0, STL_FALSE },
    };

    for( const auto & sCase : sCases )
    {
        // Left unset on purpose of the check: the function has to fill the four fields compared
        // below, zeros included, even for an empty text.
        dtlNumberLiteralForms sForms;

        SCOPED_TRACE( sCase.mText );
        // No length is passed, so the zero at the end of the text is what bounds the scan.
        dtlGetNumberLiteralForms( sCase.mText, &sForms );
        EXPECT_EQ( sForms.mInteger, sCase.mInteger );
        EXPECT_EQ( sForms.mExact, sCase.mExact );
        EXPECT_EQ( sForms.mApproximate, sCase.mApproximate );
        EXPECT_EQ( sForms.mBeforeRange, sCase.mBeforeRange );
    }
}
