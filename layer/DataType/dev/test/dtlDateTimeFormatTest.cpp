/*
 * dtlDateTimeFormatTest.cpp: compiling format models, rendering by them
 * (against an independent Python model of the rendering rules), parsing
 * by them, and render-then-parse round trips.
 */
#include <random>
#include <sstream>
#include <dtlDateTimeTestSupport.h>

using namespace dtltest;

namespace
{

/* The elements of a compiled format as "K<id>" and "L<text>" words. */
std::string Elements( dtlDateTimeFormatInfo * aInfo )
{
    // Builds one comparable string out of the compiled element list, for instance "K11 L, L  K32"
    // for a day, a comma, a blank and a month, so that a table row can state a whole compilation
    // in one literal.
    std::string                      sWords;
    const dtlDateTimeFormatElement * sElement = dtlGetDateTimeFormatFirstElement( aInfo );
    // A literal element stores no text of its own: it holds a position and a length into this
    // format string, so both values come from the same compiled block.
    const stlChar                  * sText = dtlGetDateTimeFormatString( aInfo );

    // The walk relies on the closing END element and has no other bound. A model without text
    // starts with END, and the result is then the empty string.
    for( ; sElement->mType != DTL_DATETIME_FORMAT_ELEMENT_END; sElement++ )
    {
        if( !sWords.empty() )
        {
            sWords += " ";
        }
        if( sElement->mType == DTL_DATETIME_FORMAT_ELEMENT_KEYWORD )
        {
            sWords += "K" + std::to_string( sElement->mKeyword->mId );
        }
        else
        {
            // The literal is a slice of the model and is not terminated where it ends, so its
            // length has to be passed along with its start.
            sWords += "L" + std::string( sText + sElement->mPosition, sElement->mLength );
        }
    }
    return sWords;
}

/* Compiling: elements, the widest result and the errors of a model. */
TEST( DateTimeFormatCompileTest, RenderModelsCompileToElementsAndTheirWidestText )
{
    // A row with mCode 0 must compile, and mElements and mMax then describe the result. With
    // another mCode the compile must fail with that code and the last two members are ignored.
    struct Case { dtlDataType mType; std::string mModel; stlInt32 mCode; std::string mElements; stlInt32 mMax; };
    // The widest text is the sum of the widest fields and the literals. "Day, DD Month YYYY" gives
    // 9 + 2 + 2 + 1 + 9 + 1 + 4 = 28, because day and month names count nine characters. Keywords
    // are matched longest first: "DDDDD" splits into DDD and DD, and "Y,YYYYYYY" into Y,YYY and
    // YYYY. The case of the first two letters picks the spelling of a name, so "DaY" shares K9
    // with "Day" while "DAy" shares K8 with "DAY".
    const Case sCases[] =
    {
        { DTL_TYPE_DATE, "SYYYY-MM-DD HH24:MI:SS", 0, "K46 L- K32 L- K11 L  K22 L: K31 L: K47", 20 },
        { DTL_TYPE_DATE, "Day, DD Month YYYY", 0, "K9 L,  K11 L  K34 L  K53", 28 },
        { DTL_TYPE_TIMESTAMP, "YYYY-MM-DD\"T\"HH24:MI", 0, "K53 L- K32 L- K11 LT K22 L: K31", 16 },
        { DTL_TYPE_TIMESTAMP, "DD\"T", 12133, "", 0 },
        { DTL_TYPE_TIME, "HH24:MI:SS.FF3", 0, "K22 L: K31 L: K47 L. K17", 12 },
        { DTL_TYPE_TIMESTAMP, "HH24:MI:SS.FF3", 0, "K22 L: K31 L: K47 L. K17", 12 },
        { DTL_TYPE_DATE, "HH24:MI:SS.FF3", 12133, "", 0 },
        { DTL_TYPE_TIMESTAMP, "HH24 TZH", 12133, "", 0 },
        { DTL_TYPE_TIME, "YYYY", 12133, "", 0 },
        { DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, "TZH:TZM", 0, "K48 L: K49", 6 },
        { DTL_TYPE_DATE, "MONTH Month month MOnth", 0, "K33 L  K34 L  K87 L  K33", 39 },
        { DTL_TYPE_DATE, "DAY DAy Day DaY day dAY", 0, "K8 L  K8 L  K9 L  K9 L  K64 L  K64", 59 },
        { DTL_TYPE_DATE, "DDDDD", 0, "K10 K11", 5 },
        { DTL_TYPE_DATE, "Y,YYYYYYY", 0, "K52 K53", 9 },
        { DTL_TYPE_TIME, "SSSSS", 0, "K45", 5 },
        { DTL_TYPE_DATE, "YYYY&MM", 12133, "", 0 },
        { DTL_TYPE_DATE, "YYYY1", 12133, "", 0 },
        { DTL_TYPE_DATE, "", 0, "", 0 },
        { DTL_TYPE_DATE, std::string( 80, '-' ), 0, "L" + std::string( 80, '-' ), 80 },
        { DTL_TYPE_DATE, std::string( 81, '-' ), 12132, "", 0 },
        { DTL_TYPE_DATE, std::string( 80, 'J' ), 0, "", 560 },
    };

    for( const Case & sCase : sCases )
    {
        // The buffer is later read through a dtlDateTimeFormatInfo pointer, which is why a plain
        // character array gets eight-byte alignment here.
        alignas( 8 ) stlChar sBuffer[DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE];
        Errors sErrors;
        stlStatus sStatus = dtlGetDateTimeFormatInfoForToChar( sCase.mType, sCase.mModel.data(),
                                                               (stlInt64)sCase.mModel.size(), sBuffer,
                                                               sizeof( sBuffer ), NULL, NULL, &sErrors );
        if( sCase.mCode != 0 )
        {
            EXPECT_EQ( sStatus, STL_FAILURE ) << sCase.mModel;
            EXPECT_EQ( sErrors.Code(), sCase.mCode ) << sCase.mModel;
            // After a refused compile there is no model to inspect, so the row ends here, before
            // the cast below.
            continue;
        }
        // This check is fatal because the lines after it read the buffer as a compiled model.
        ASSERT_EQ( sStatus, STL_SUCCESS ) << sCase.mModel << ": " << sErrors.Message();
        dtlDateTimeFormatInfo * sInfo = (dtlDateTimeFormatInfo *)sBuffer;
        // An empty mElements is ambiguous: it is the true expectation for the empty model, but for
        // the row of eighty Js it means that the list is not compared. That row is there for its
        // width, 80 times 7 digits = 560.
        if( !sCase.mElements.empty() || sCase.mModel.empty() )
        {
            EXPECT_EQ( Elements( sInfo ), sCase.mElements ) << sCase.mModel;
        }
        EXPECT_EQ( sInfo->mMaxResultLength, sCase.mMax ) << sCase.mModel;
        // The compiled size has to stay within the constant with which callers dimension their
        // buffers, whatever the model.
        EXPECT_LE( sInfo->mUsedSize, DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE );
    }

    Errors  sErrors;
    stlChar sBuffer[2100];
    // The room given here is the full 2088 bytes, so the refusal can only come from the 81
    // characters, one above the limit. The row in the table checks the code and this call checks
    // the wording.
    ASSERT_EQ( dtlGetDateTimeFormatInfoForToChar( DTL_TYPE_DATE, std::string( 81, '-' ).data(), 81, sBuffer, 2088,
                                                  NULL, NULL, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Message(), "date format value exceeds maximum length (80)" );
}

/* The largest parse model fills the 2088-byte buffer exactly; one byte less is refused. */
TEST( DateTimeFormatCompileTest, WorstCaseModelFillsTheBufferExactly )
{
    // Eight bytes more than the compiler is told about. They act as a guard zone behind the part
    // it may use.
    alignas( 8 ) stlChar sBuffer[DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE + 8];
    // A parse compile makes one element out of each punctuation character, so eighty slashes give
    // eighty elements, the highest count that the 80-character limit allows. A render compile
    // would join them into a single literal.
    std::string sModel( 80, '/' );
    Errors      sErrors;

    // The marks must be in place before compiling, because the loop below recognises a stray write
    // by a byte that is no longer 0x5A.
    stlMemset( sBuffer, 0x5A, sizeof( sBuffer ) );
    ASSERT_EQ( dtlGetDateTimeFormatInfoForToDateTime( DTL_TYPE_DATE, sModel.data(), 80, STL_FALSE, sBuffer,
                                                      DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE, NULL, NULL, &sErrors ),
               STL_SUCCESS );
    // Equality, not just an upper bound: if the element or header layout grows, the constant has
    // to grow with it, and this line shows it.
    EXPECT_EQ( ( (dtlDateTimeFormatInfo *)sBuffer )->mUsedSize, DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE );
    for( size_t i = DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE; i < sizeof( sBuffer ); i++ )
    {
        EXPECT_EQ( sBuffer[i], 0x5A ) << "written past the buffer at " << i;
    }

    // The same model with one byte less room has to fail with an error instead of producing a
    // shortened element list.
    EXPECT_EQ( dtlGetDateTimeFormatInfoForToDateTime( DTL_TYPE_DATE, sModel.data(), 80, STL_FALSE, sBuffer,
                                                      DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE - 1, NULL, NULL,
                                                      &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12151 );
    EXPECT_EQ( sErrors.Message(), "Not enough format info buffer" );
    // A short model needs room too. Four characters are far below the length limit, yet 40 bytes
    // cannot hold the compiled form, and the render compile reports the same code as the parse
    // compile.
    EXPECT_EQ( dtlGetDateTimeFormatInfoForToChar( DTL_TYPE_DATE, "YYYY", 4, sBuffer, 40, NULL, NULL, &sErrors ),
               STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12151 );
}

// Parsing is stricter than rendering. A render model may show the month four times, but a parse
// model must not fill one field from two places, combine fields that exclude each other such as
// HH24 and AM, or use keywords like Q and IW that do not determine a date. The accepted rows check
// which outside values the model will need when it reads a text.
TEST( DateTimeFormatCompileTest, ParseModelChecksAndFlags )
{
    struct Case
    {
        dtlDataType mType;
        std::string mModel;
        stlInt32    mCode;
        // Compared for refused rows only. Rows that compile leave it empty.
        std::string mMessage;
        // 1 when the model leaves part of the date open, so that today has to fill it. "MM-DD"
        // lacks the year, and "RR-MM-DD" needs today to choose the century. "J" and "DDD YYYY"
        // determine the date by themselves, and a TIME has no date to fill.
        int         mNeedCurrentDate;
        // 1 when the type carries a zone and the model lacks TZH or TZM. "HH24:MI TZH" still needs
        // the session's zone for the minutes, while "TZH:TZM" needs nothing.
        int         mNeedDefaultZone;
    };
    // The same keyword twice gives 12134 even in another case, as "AM pm" shows. Different
    // keywords for one field give 12149, as with "MM Mon". Mixing the dotted and undotted spelling
    // of an indicator gives 12161. The conflicting pairs appear in both orders where the check
    // could depend on which keyword comes first.
    const Case sCases[] =
    {
        { DTL_TYPE_TIMESTAMP, "YYYY yyyy", 12134, "format code appears twice", 0, 0 },
        { DTL_TYPE_TIMESTAMP, "YYYY RR", 12149, "year may only be specified once", 0, 0 },
        { DTL_TYPE_TIMESTAMP, "AM HH24", 12160, "HH24 precludes use of meridian indicator", 0, 0 },
        { DTL_TYPE_TIMESTAMP, "HH24 PM", 12160, "HH24 precludes use of meridian indicator", 0, 0 },
        { DTL_TYPE_TIMESTAMP, "AM A.M.", 12161, "AM/PM conflicts with use of A.M./P.M.", 0, 0 },
        { DTL_TYPE_TIMESTAMP, "p.m. pm", 12161, "AM/PM conflicts with use of A.M./P.M.", 0, 0 },
        { DTL_TYPE_TIMESTAMP, "AM pm", 12134, "format code appears twice", 0, 0 },
        { DTL_TYPE_TIMESTAMP, "BC SYYYY", 12164, "signed year precludes use of BC/AD", 0, 0 },
        { DTL_TYPE_TIMESTAMP, "SYYYY A.D.", 12164, "signed year precludes use of BC/AD", 0, 0 },
        { DTL_TYPE_TIMESTAMP, "AD B.C.", 12161, "BC/AD conflicts with use of B.C./A.D.", 0, 0 },
        { DTL_TYPE_TIMESTAMP, "J DDD", 12150, "Julian date precludes use of day of year", 0, 0 },
        { DTL_TYPE_TIMESTAMP, "DDD J", 12150, "Julian date precludes use of day of year", 0, 0 },
        { DTL_TYPE_TIMESTAMP, "IW", 12146, "format code cannot appear in date input format", 0, 0 },
        { DTL_TYPE_TIMESTAMP, "Q", 12146, "format code cannot appear in date input format", 0, 0 },
        { DTL_TYPE_TIMESTAMP, "HH HH12", 12149, "hour may only be specified once", 0, 0 },
        { DTL_TYPE_TIMESTAMP, "FF3 FF", 12149, "fractional second may only be specified once", 0, 0 },
        { DTL_TYPE_TIMESTAMP, "MM Mon", 12149, "month may only be specified once", 0, 0 },
        { DTL_TYPE_TIMESTAMP, "DY D", 12149, "day of week may only be specified once", 0, 0 },
        { DTL_TYPE_DATE, "FF", 12133, "date format not recognized", 0, 0 },
        { DTL_TYPE_TIMESTAMP, "MM-DD", 0, "", 1, 0 },
        { DTL_TYPE_TIMESTAMP, "RR-MM-DD", 0, "", 1, 0 },
        { DTL_TYPE_TIMESTAMP, "YYYY-MM-DD", 0, "", 0, 0 },
        { DTL_TYPE_TIMESTAMP, "J", 0, "", 0, 0 },
        { DTL_TYPE_TIMESTAMP, "DDD YYYY", 0, "", 0, 0 },
        { DTL_TYPE_TIME, "HH24:MI", 0, "", 0, 0 },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, "HH24:MI TZH", 0, "", 0, 1 },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, "HH24:MI TZH:TZM", 0, "", 0, 0 },
        { DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, "", 0, "", 1, 1 },
    };

    for( const Case & sCase : sCases )
    {
        alignas( 8 ) stlChar sBuffer[DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE];
        Errors    sErrors;
        // STL_FALSE declines the rendered length, which these rows do not look at. The flags
        // checked below are set regardless of it.
        stlStatus sStatus = dtlGetDateTimeFormatInfoForToDateTime( sCase.mType, sCase.mModel.data(),
                                                                   (stlInt64)sCase.mModel.size(), STL_FALSE,
                                                                   sBuffer, sizeof( sBuffer ), NULL, NULL,
                                                                   &sErrors );
        if( sCase.mCode != 0 )
        {
            EXPECT_EQ( sStatus, STL_FAILURE ) << sCase.mModel;
            EXPECT_EQ( sErrors.Code(), sCase.mCode ) << sCase.mModel;
            // The code alone is not enough: 12149 serves year, hour, month, day of week and
            // fractional second, and 12161 serves both AM/PM and BC/AD. Only the message tells
            // which rule refused the model.
            EXPECT_EQ( sErrors.Message(), sCase.mMessage ) << sCase.mModel;
            continue;
        }
        ASSERT_EQ( sStatus, STL_SUCCESS ) << sCase.mModel << ": " << sErrors.Message();
        dtlDateTimeFormatInfo * sInfo = (dtlDateTimeFormatInfo *)sBuffer;
        EXPECT_EQ( sInfo->mNeedCurrentDate, sCase.mNeedCurrentDate ) << sCase.mModel;
        EXPECT_EQ( sInfo->mNeedDefaultTimeZone, sCase.mNeedDefaultZone ) << sCase.mModel;
    }
}

/* Parse compiles split punctuation runs and keep the render length only when asked. */
TEST( DateTimeFormatCompileTest, ParseCompileSplitsPunctuationAndKeepsTheRenderedLength )
{
    CompiledFormat sFormat;
    Errors         sErrors;

    // Compile() without its third argument makes a parse model that also knows its rendered
    // length. The render tests further down pass false instead.
    ASSERT_EQ( sFormat.Compile( DTL_TYPE_DATE, "SYYYY-MM-DD HH24:MI:SS" ), 0 );
    EXPECT_EQ( Elements( sFormat.Info() ), "K46 L- K32 L- K11 L  K22 L: K31 L: K47" );
    EXPECT_EQ( sFormat.Info()->mMaxResultLength, 20 );
    EXPECT_EQ( sFormat.Info()->mNeedCurrentDate, 0 );

    ASSERT_EQ( sFormat.Compile( DTL_TYPE_DATE, "DD, MM YYYY" ), 0 );
    // The comma and the blank are two elements here, whereas a render compile keeps such a run as
    // one literal, as the "Day, DD Month YYYY" row above shows.
    EXPECT_EQ( Elements( sFormat.Info() ), "K11 L, L  K32 L  K53" );
    // 2 + 1 + 1 + 2 + 1 + 4 = 11. Splitting the punctuation does not change the width.
    EXPECT_EQ( sFormat.Info()->mMaxResultLength, 11 );

    // Compiles into the buffer that sFormat already owns, so sFormat.Info() below sees the new
    // model and no longer the one made two steps before.
    ASSERT_EQ( dtlGetDateTimeFormatInfoForToDateTime( DTL_TYPE_DATE, "DD, MM YYYY", 11, STL_FALSE,
                                                      sFormat.mBuffer, sizeof( sFormat.mBuffer ), NULL, NULL,
                                                      &sErrors ), STL_SUCCESS );
    // Zero means that the length was not computed, so a model compiled this way gives no usable
    // bound for a render buffer.
    EXPECT_EQ( sFormat.Info()->mMaxResultLength, 0 );

    /* the default formats: rendered lengths 20, 15, 22, 27 and 34 */
    ASSERT_EQ( dtlInitialize(), STL_SUCCESS );
    // The widths build on each other. Date and time of a DATE take 11 + 1 + 8 = 20, a time with
    // six fraction digits takes 8 + 1 + 6 = 15, and the zone adds a blank and six characters,
    // which gives 22. A timestamp takes 11 + 1 + 15 = 27, and 34 with its zone.
    EXPECT_EQ( gDtlNLSDateFormatInfoForODBC->mMaxResultLength, 20 );
    EXPECT_EQ( gDtlNLSTimeFormatInfoForODBC->mMaxResultLength, 15 );
    EXPECT_EQ( gDtlNLSTimeWithTimeZoneFormatInfoForODBC->mMaxResultLength, 22 );
    EXPECT_EQ( gDtlNLSTimestampFormatInfoForODBC->mMaxResultLength, 27 );
    EXPECT_EQ( gDtlNLSTimestampWithTimeZoneFormatInfoForODBC->mMaxResultLength, 34 );
    EXPECT_EQ( gDtlNLSTimestampWithTimeZoneFormatInfoForODBC->mHasTimeZoneHour, 1 );
    // The display size reported to clients has to match the rendered length of the default model.
    // If one of them changes alone, columns are cut or padded wrongly.
    EXPECT_EQ( dtlGetDisplaySize( DTL_TYPE_DATE, DTL_NOT_APPLICABLE, DTL_NOT_APPLICABLE, 0, &gDtlNoNLSVector, NULL ),
               20 );
}

/* A byte copy of a compiled format is a compiled format on its own. */
TEST( DateTimeFormatCompileTest, ByteCopyOfACompiledFormatStandsAlone )
{
    CompiledFormat sFormat;
    // The copy is used as a compiled format as well, so it needs the same alignment as the
    // original.
    alignas( 8 ) stlChar sCopy[DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE];
    dtlExpTime sExpTime = {};
    stlChar    sText[64];
    stlInt64   sLength;
    Errors     sErrors;

    ASSERT_EQ( sFormat.Compile( DTL_TYPE_TIMESTAMP, "YYYY/MM/DD HH24" ), 0 );
    // Copying mUsedSize bytes has to be enough. If the compiler stored something behind that mark,
    // the copy would lack it.
    memcpy( sCopy, sFormat.mBuffer, sFormat.Info()->mUsedSize );
    // Wiping the source is the point of the test: an element or string reference that still led
    // into the original buffer would now find zeros, and the rendering below would fail.
    stlMemset( sFormat.mBuffer, 0x00, sizeof( sFormat.mBuffer ) );

    sExpTime.mYear = 2024; sExpTime.mMonth = 3; sExpTime.mDay = 5; sExpTime.mHour = 14;
    ASSERT_EQ( dtlGetToCharDateTime( DTL_TYPE_TIMESTAMP, &sExpTime, 0, NULL, (dtlDateTimeFormatInfo *)sCopy, 64,
                                     sText, &sLength, &sErrors ), STL_SUCCESS );
    // The slashes and the blank come from the model text inside the copy, the numbers from
    // sExpTime, so this one comparison covers both the literals and the keywords.
    EXPECT_EQ( std::string( sText, sLength ), "2024/03/05 14" );
}

/* Rendering: the worked examples of the renderer and its errors. */
TEST( DateTimeFormatRenderTest, KeywordsRenderTheirFields )
{
    // mYear counts without a gap at the turn of the era: 0 is 1 BC and -43 is 44 BC, hence
    // "-0044". mZone is in seconds with its sign opposite to the text, so -32400 is shown as
    // "+09:00".
    struct Case { std::string mModel; stlInt32 mYear; stlInt32 mZone; std::string mText; };
    // All rows render March 5th, 14:07:09.123456. SSSSS is 14 * 3600 + 7 * 60 + 9 = 50829, and DDD
    // is 31 + 29 + 5 = 65, shown as "065", which lies in week (65 - 1) / 7 + 1 = 10. Fractions are
    // cut, not rounded: FF5 gives 12345. Names are padded to their widest form, Month to nine and
    // RM to four characters. For AM/PM and BC/AD the model supplies only case and dots, and the
    // value decides which indicator appears, so "A.D." can print "B.C.".
    const Case sCases[] =
    {
        { "SYYYY-MM-DD HH24:MI:SS.FF6", 2024, 0, "2024-03-05 14:07:09.123456" },
        { "HH12 AM", 2024, 0, "02 PM" },
        { "Month|", 2024, 0, "March    |" },
        { "DY Dy dy", 2024, 0, "TUE Tue tue" },
        { "D DDD WW J Q", 2024, 0, "3 065 10 2460375 1" },
        { "RM|Rm|rm", 2024, 0, "III |Iii |iii " },
        { "FF1 FF2 FF3 FF4 FF5 FF", 2024, 0, "1 12 123 1234 12345 123456" },
        { "SYYYY YYYY BC CC Y,YYY", -43, 0, "-0044 0044 BC 01 0,044" },
        { "SYYYY b.c. A.D.", 0, 0, "-0001 b.c. B.C." },
        { "TZH:TZM", 2024, -32400, "+09:00" },
        { "TZH:TZM", 2024, 16200, "-04:30" },
        { "TZH:TZM", 2024, 0, "+00:00" },
        { "\"year\" YYYY \"&\"", 2024, 0, "year 2024 &" },
        { "IW IYYY IYY IY I", 2024, 0, "10 2024 024 24 4" },
        { "SSSSS", 2024, 0, "50829" },
    };

    for( const Case & sCase : sCases )
    {
        CompiledFormat sFormat;
        dtlExpTime     sExpTime = {};
        // The renderer takes the zone by a pointer to non-const, and the table row is const, so a
        // local copy is passed.
        stlInt32       sZone = sCase.mZone;
        // 600 is enough for the widest result of an 80-character model, the 560 digits of eighty
        // Js.
        stlChar        sText[600];
        stlInt64       sLength = 0;
        Errors         sErrors;

        // The type with date, time and zone is used because it accepts the keywords of the whole
        // table. A narrower type would refuse some of them, such as TZH.
        ASSERT_EQ( sFormat.Compile( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, sCase.mModel, false ), 0 ) << sCase.mModel;
        sExpTime.mYear = sCase.mYear; sExpTime.mMonth = 3; sExpTime.mDay = 5;
        sExpTime.mHour = 14; sExpTime.mMinute = 7; sExpTime.mSecond = 9;
        // The room offered is exactly mMaxResultLength. This checks the limit itself: a renderer
        // that asked for one byte more would fail here, and one that wrote more than announced
        // would break the promise callers rely on.
        ASSERT_EQ( dtfDateTimeToChar( sFormat.Info(), &sExpTime, 123456, &sZone, sFormat.Info()->mMaxResultLength,
                                      sText, &sLength, NULL, NULL, &sErrors ), STL_SUCCESS )
            << sCase.mModel << ": " << sErrors.Message();
        EXPECT_EQ( std::string( sText, sLength ), sCase.mText ) << sCase.mModel;
    }
}

// Two separate barriers are checked. The first compares the room with the model's mMaxResultLength
// before rendering, here 9 against 10. The second looks at the field values while rendering. The
// later calls pass 64 so that they get past the first barrier and reach the second.
TEST( DateTimeFormatRenderTest, RenderingChecksTheWidestTextAndFieldWidths )
{
    CompiledFormat sFormat;
    dtlExpTime     sExpTime = {};
    stlChar        sText[64];
    stlInt64       sLength;
    Errors         sErrors;

    ASSERT_EQ( sFormat.Compile( DTL_TYPE_TIMESTAMP, "YYYY-MM-DD", false ), 0 );
    sExpTime.mYear = 2024; sExpTime.mMonth = 1; sExpTime.mDay = 1;
    /* refused below the model's widest text even when this value would fit */
    EXPECT_EQ( dtfDateTimeToChar( sFormat.Info(), &sExpTime, 0, NULL, 9, sText, &sLength, NULL, NULL, &sErrors ),
               STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12088 );
    EXPECT_EQ( sErrors.Message(), "byte length of data is greater than buffer length" );

    /* a broken-down time from outside: fields wider than their elements, names out of range */
    sExpTime.mDay = 123;
    // DD has room for two characters and 123 needs three. The call has to fail instead of writing
    // a third digit into space that the width calculation did not count.
    EXPECT_EQ( dtfDateTimeToChar( sFormat.Info(), &sExpTime, 0, NULL, 64, sText, &sLength, NULL, NULL, &sErrors ),
               STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12078 );

    ASSERT_EQ( sFormat.Compile( DTL_TYPE_TIMESTAMP, "Mon", false ), 0 );
    // The day goes back to a valid value so that the month is the only bad field in the next call.
    sExpTime.mDay = 1;
    sExpTime.mMonth = 13;
    // Month 13 has no name. The range has to be checked before the name is looked up, since twelve
    // names leave nothing to read at that position.
    EXPECT_EQ( dtfDateTimeToChar( sFormat.Info(), &sExpTime, 0, NULL, 64, sText, &sLength, NULL, NULL, &sErrors ),
               STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12176 );
    EXPECT_EQ( sErrors.Message(), "internal error, in a function dtfDateTimeToChar()" );
}

/* Random values through models of every keyword, against the Python model of the rules. */
TEST( DateTimeFormatRenderTest, EveryKeywordAgreesWithThePythonModel )
{
    // A fixed seed repeats the same cases in each run, so a reported model and date can be
    // reproduced. The numbers are reduced with % and not with the library's distributions, whose
    // results may differ between implementations.
    std::mt19937                   sRandom( 20240305 );
    std::vector<std::string>       sKeywords;
    std::vector<std::string>       sModels;
    std::vector<dtlDataType>       sTypes;
    std::vector<dtlExpTime>        sTimes;
    std::vector<stlInt32>          sFractions;
    std::vector<stlInt32>          sZones;
    std::ostringstream             sInput;
    // The empty separator puts two keywords directly next to each other, which tests the longest
    // match across their border. The empty pair of quotes is a literal without characters, and the
    // quoted x is one that hides a letter from keyword matching.
    const std::vector<std::string> sSeparators = { "-", " ", "/", ":", ".", ",", "\"x\"", "", "|", "\"\"" };

    // The table ends at an entry whose mText is NULL. Reading the keywords from it brings a newly
    // added keyword into this test without an edit here, but the Python model then has to know it
    // too.
    for( stlInt32 i = 0; dtfDateTimeFormattingKeyword[i].mText != NULL; i++ )
    {
        sKeywords.push_back( dtfDateTimeFormattingKeyword[i].mText );
    }
    /* capitalised and mixed-case spellings of the letter keywords */
    for( const char * sText : { "Dd", "dD", "Mm", "mON", "MOn", "mOnTh", "Hh24", "yYyY", "SyYyY", "Ff3", "Tzh",
                                "tZm", "Ww", "Iyyy", "Cc", "Rr", "rRrR", "Sssss", "A.d.", "a.M.", "Pm", "PM", "pM",
                                "Rm", "rM", "Dy", "dY", "DAy", "DaY", "dAY" } )
    {
        sKeywords.push_back( sText );
    }

    for( int sCase = 0; sCase < 4000; sCase++ )
    {
        std::string sModel;
        // One to five keyword and separator pairs, in a regular cycle over the case number.
        int         sCount = 1 + sCase % 5;

        // The first cases go through the keyword list twice with a single keyword each, so a
        // spelling is tested by itself, with two different values, before the random mixtures
        // start.
        if( sCase < (int)sKeywords.size() * 2 )
        {
            sModel = sKeywords[sCase % sKeywords.size()];
        }
        else
        {
            for( int k = 0; k < sCount; k++ )
            {
                sModel += sKeywords[sRandom() % sKeywords.size()];
                sModel += sSeparators[sRandom() % sSeparators.size()];
            }
        }
        if( sModel.size() > 80 )
        {
            // 80 characters is the longest model the compiler accepts. Anything longer would test
            // nothing but the length error.
            sModel.resize( 80 );
        }

        /* mostly the widest type; some of each to exercise the category rule */
        dtlDataType sType = ( sCase % 7 == 0 ) ? (dtlDataType)( DTL_TYPE_DATE + sRandom() % 5 ) :
                                                 DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE;
        // The year, month and day are filled from a day number further down, which keeps the three
        // consistent and yields real calendar dates.
        dtlExpTime  sExpTime = {};
        // The + 1 makes the last permitted day reachable, because % excludes its divisor.
        stlInt32    sJulian = (stlInt32)( sRandom() % ( DTL_MAX_JULIAN_DAY + 1 ) );
        if( sCase % 3 == 0 )
        {
            // Day 0 is November 24th, 4714 BC, so a third of the cases falls within about two
            // years of it. A uniform choice over the whole range would seldom test the start of
            // the calendar.
            sJulian = (stlInt32)( sRandom() % 800 );   /* the first years, before Christ */
        }
        dtdJulianDate2Date( sJulian, &sExpTime.mYear, &sExpTime.mMonth, &sExpTime.mDay, NULL );
        sExpTime.mHour   = (stlInt32)( sRandom() % 24 );
        sExpTime.mMinute = (stlInt32)( sRandom() % 60 );
        sExpTime.mSecond = (stlInt32)( sRandom() % 60 );
        stlInt32 sFraction = (stlInt32)( sRandom() % 1000000 );
        // Gives -50400 to 50400, which is 14 hours either way. The values are not rounded to
        // minutes, so the rendering also has to deal with leftover seconds.
        stlInt32 sZone = (stlInt32)( sRandom() % 100801 ) - 50400;

        // The five vectors run in parallel: index i is the same case in each of them, and it is
        // also the number of the line sent to Python and of the row that comes back.
        sModels.push_back( sModel );
        sTypes.push_back( sType );
        sTimes.push_back( sExpTime );
        sFractions.push_back( sFraction );
        sZones.push_back( sZone );
        // One line per case with tabs between the fields. The separators used above contain
        // neither a tab nor a line break. One that did would shift the columns or the row numbers.
        sInput << sModel << "\t" << sType << "\t" << sExpTime.mYear << "\t" << sExpTime.mMonth << "\t"
               << sExpTime.mDay << "\t" << sExpTime.mHour << "\t" << sExpTime.mMinute << "\t" << sExpTime.mSecond
               << "\t" << sFraction << "\t" << sZone << "\n";
    }

    // The cases are placed inside the script as a triple-quoted string and handed to the model as
    // its standard input. They are not escaped, so a separator containing an apostrophe or a
    // backslash would change the data or the script.
    std::string sScript = "import sys\nsys.path.insert(0, '" + TestSourceDir() + "')\n"
                          "import io, dtlDateTimeRenderModel as m\n"
                          "sys.stdin = io.StringIO(" + "'''" + sInput.str() + "''')\n"
                          "m.main()\n";
    auto sRows = SplitLines( RunPython( sScript ) );
    // Fatal, because the loop below indexes the rows by case number. It also catches a Python run
    // that failed or stopped early.
    ASSERT_EQ( sRows.size(), sModels.size() ) << "python3 model gave no usable output";

    int sRendered = 0;
    for( size_t i = 0; i < sModels.size(); i++ )
    {
        CompiledFormat sFormat;
        stlChar        sText[600];
        stlInt64       sLength = 0;
        Errors         sErrors;
        std::string    sMine;
        // A refused model is a result like any other: its code is turned into "ERR 12133" or
        // similar, so both sides must agree on errors as well as on texts.
        stlInt32       sCode = sFormat.Compile( sTypes[i], sModels[i], false );

        if( sCode != 0 )
        {
            sMine = "ERR " + std::to_string( sCode );
        }
        else if( dtfDateTimeToChar( sFormat.Info(), &sTimes[i], sFractions[i], &sZones[i],
                                    sFormat.Info()->mMaxResultLength, sText, &sLength, NULL, NULL,
                                    &sErrors ) != STL_SUCCESS )
        {
            sMine = "ERR " + std::to_string( sErrors.Code() );
        }
        else
        {
            sMine = std::string( sText, sLength );
            sRendered++;
            // Python computes the widest length independently, so a wrong width is noticed even if
            // this particular value happens to render shorter.
            EXPECT_EQ( std::to_string( sFormat.Info()->mMaxResultLength ), sRows[i][1] ) << sModels[i];
        }
        // Stops at the first disagreement, since one wrong rule would otherwise repeat itself over
        // thousands of cases. The message holds the model, type and date to try again.
        ASSERT_EQ( sMine, sRows[i][0] ) << "model [" << sModels[i] << "] type " << sTypes[i] << " date "
                                        << sTimes[i].mYear << "-" << sTimes[i].mMonth << "-" << sTimes[i].mDay;
    }
    // Agreement on errors alone would prove little. More than 3000 of the 4000 cases have to
    // produce text, so a change that makes most models fail cannot pass unnoticed.
    EXPECT_GT( sRendered, 3000 );
}

/*
 * Parsing
 */
struct ParseCase
{
    dtlDataType mType;
    std::string mModel;      /* empty: the type's default */
    std::string mText;
    // 0 expects success, and mExpect is then the value's text. With another code mExpect is the
    // message, and leaving it empty skips the message check.
    stlInt32    mCode;
    std::string mExpect;     /* the value as its default text, or the error message */
};

// Runs the rows through dtlSetValueFromString(), which takes its model from the session. A row
// with its own model is therefore compiled and put into the session's slot for that type during
// the parse. The successful value is turned back into text by the type's default model, so date,
// time and zone can all be read off one string.
void RunParseCases( const std::vector<ParseCase> & aCases, DateTimeSession & aSession )
{
    for( const ParseCase & sCase : aCases )
    {
        CompiledFormat sFormat;
        int            sSlot = FormatSlot( sCase.mType );
        // Remembered before the exchange so that the session looks the same to the next row.
        dtlDateTimeFormatInfo * sDefault = aSession.mFormat[sSlot];
        DateTimeValue  sValue( sCase.mType );
        Errors         sErrors;
        dtlFuncVector  sVector = MakeDateTimeVector();
        stlBool        sWithInfo;

        if( !sCase.mModel.empty() )
        {
            // The fatal check comes before the slot is changed. If it fails, this helper returns
            // with the session still holding its default.
            ASSERT_EQ( sFormat.Compile( sCase.mType, sCase.mModel ), 0 ) << sCase.mModel;
            aSession.mFormat[sSlot] = sFormat.Info();
        }
        stlStatus sStatus = dtlSetValueFromString( sCase.mType, sCase.mText.data(), (stlInt64)sCase.mText.size(), 6,
                                                   DTL_NOT_APPLICABLE, 0, 0, 16, &sValue.mValue, &sWithInfo,
                                                   &sVector, &aSession, &sVector, &aSession, &sErrors );
        // Has to happen directly after the parse, for two reasons. ToText() below would otherwise
        // render by the row's model and not by the default, and the slot would go on pointing into
        // sFormat, which ends with this pass of the loop.
        aSession.mFormat[sSlot] = sDefault;

        if( sCase.mCode != 0 )
        {
            EXPECT_EQ( sStatus, STL_FAILURE ) << "[" << sCase.mText << "] by [" << sCase.mModel << "]";
            EXPECT_EQ( sErrors.Code(), sCase.mCode ) << "[" << sCase.mText << "] by [" << sCase.mModel << "]: "
                                                     << sErrors.Message();
            if( !sCase.mExpect.empty() )
            {
                EXPECT_EQ( sErrors.Message(), sCase.mExpect ) << sCase.mText;
            }
        }
        else
        {
            EXPECT_EQ( sStatus, STL_SUCCESS ) << "[" << sCase.mText << "] by [" << sCase.mModel << "]: "
                                              << sErrors.Message();
            // Comparing the rendered text also shows the parts the input did not mention, such as
            // a time filled with zeros or a zone taken from the session.
            EXPECT_EQ( ToText( sValue, aSession ), sCase.mExpect ) << "[" << sCase.mText << "] by ["
                                                                   << sCase.mModel << "]";
        }
    }
}

// The default models are lenient about form: other punctuation is taken for the separators, one
// digit may stand for two, outer blanks are skipped, and a missing time becomes midnight. They are
// strict about content: the date must be complete, out-of-range fields are refused, and leftover
// text is an error.
TEST( DateTimeFormatParseTest, DefaultModelsReadTextAndRefuseWhatDoesNotFit )
{
    DateTimeSession sSession;
    FixedClock      sClock( UtcTime( 2026, 7, 15, 12 ) );
    // A fraction is read from the left, so ".5" is 500000 microseconds and ".05" is 50000. The
    // leap year rows follow from counting 1 BC as year 0: 4 BC is then -3 and 5 BC is -4, which 4
    // divides. A zone is checked by part and as a whole: +15:00 fails on its hour, while +14:30
    // has valid parts but exceeds 14 hours. The zone is read after a bare decimal point, but not
    // directly after the seconds.
    const std::vector<ParseCase> sCases =
    {
        { DTL_TYPE_TIMESTAMP, "", "2024-03-05", 0, "2024-03-05 00:00:00.000000" },
        { DTL_TYPE_TIMESTAMP, "", "2024-03-05 14:07", 0, "2024-03-05 14:07:00.000000" },
        { DTL_TYPE_TIMESTAMP, "", "2024-02-30", 12163, "date not valid for month specified" },
        { DTL_TYPE_TIMESTAMP, "", "2024-3-5", 0, "2024-03-05 00:00:00.000000" },
        { DTL_TYPE_TIMESTAMP, "", "02024-03-05", 12136, "literal does not match format string" },
        { DTL_TYPE_TIMESTAMP, "", "-0044-03-15 10:00:00", 0, "-0044-03-15 10:00:00.000000" },
        { DTL_TYPE_TIMESTAMP, "", "+2024-03-05", 0, "2024-03-05 00:00:00.000000" },
        { DTL_TYPE_TIMESTAMP, "", "  2024/01/15 10.11.12  ", 0, "2024-01-15 10:11:12.000000" },
        { DTL_TYPE_TIMESTAMP, "", "2024-03-05 14:07:09.1234567", 12138,
          "date format picture ends before converting entire input string" },
        { DTL_TYPE_TIMESTAMP, "", "2024-03-05 14:07:09.5", 0, "2024-03-05 14:07:09.500000" },
        { DTL_TYPE_TIMESTAMP, "", "2024-03-05 14:07:09.05", 0, "2024-03-05 14:07:09.050000" },
        { DTL_TYPE_TIMESTAMP, "", "2024-03", 12137, "input value not long enough for date format" },
        { DTL_TYPE_TIMESTAMP, "", "2024-03-05 25:00", 12152, "hour must be between 0 and 23" },
        { DTL_TYPE_TIMESTAMP, "", "2024-03-05 10:60", 12153, "minute must be between 0 and 59" },
        { DTL_TYPE_TIMESTAMP, "", "2024-03-05 10:00:60", 12154, "second must be between 0 and 59" },
        { DTL_TYPE_TIMESTAMP, "", "2024-13-05", 12141, "not a valid month" },
        { DTL_TYPE_TIMESTAMP, "", "2024-12-32", 12143, "day of month must be between 1 and last day of month" },
        { DTL_TYPE_TIMESTAMP, "", "0000-01-01", 12139, "year must be between 4714 BC and 9999 AD, and not be 0" },
        { DTL_TYPE_TIMESTAMP, "", "2024-0x-01", 12142,
          "a non-numeric character was found where a numeric was expected" },
        { DTL_TYPE_TIMESTAMP, "", "-4714-11-23", 12013,
          "data value is not a valid date literal or timestamp literal" },
        { DTL_TYPE_TIMESTAMP, "", "-4714-11-24", 0, "-4714-11-24 00:00:00.000000" },
        /* 1 BC is a leap year, 4 BC is not */
        { DTL_TYPE_DATE, "", "-0001-02-29", 0, "-0001-02-29 00:00:00" },
        { DTL_TYPE_DATE, "", "-0004-02-29", 12163, "" },
        { DTL_TYPE_DATE, "", "-0005-02-29", 0, "-0005-02-29 00:00:00" },
        { DTL_TYPE_DATE, "", "2024-03-05 14:07:09", 0, "2024-03-05 14:07:09" },
        { DTL_TYPE_DATE, "", "2024-03-05 14:07:09.9", 12138, "" },
        { DTL_TYPE_TIME, "", "24:00:00", 12152, "hour must be between 0 and 23" },
        { DTL_TYPE_TIME, "", "23:59:59.9999999", 12138, "" },
        { DTL_TYPE_TIME, "", "23:59:59.5", 0, "23:59:59.500000" },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, "", "10:00:00.000000 +09:00", 0, "10:00:00.000000 +09:00" },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, "", "10:00:00.5 -04:30", 0, "10:00:00.500000 -04:30" },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, "", "10:00:00. +09:00", 0, "10:00:00.000000 +09:00" },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, "", "10:00:00", 0, "10:00:00.000000 +05:30" },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, "", "10:00:00 +09:00", 12142, "" },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, "", "10:00:00.0 +15:00", 12156,
          "time zone hour must be between -14 and 14" },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, "", "10:00:00.0 +14:30", 12116, "invalid time zone displacement value" },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, "", "10:00:00.0 +09:60", 12157,
          "time zone minute must be between 0 and 59" },
        { DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, "", "2024-03-05 14:07:09.000000 -04:30", 0,
          "2024-03-05 14:07:09.000000 -04:30" },
        { DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, "", "2024-03-05", 0, "2024-03-05 00:00:00.000000 +05:30" },
    };

    // 19800 seconds are five and a half hours, which gives the "+05:30" in rows whose text has no
    // zone. East is positive here, opposite to the zone stored in a value.
    sSession.mGmtOffset = 19800;
    RunParseCases( sCases, sSession );
}

// Rows with redundant fields check that the parser compares them and does not let one silently
// win: a weekday, a month beside DDD, a year beside J and an hour beside SSSSS must match the
// rest, otherwise 12135 is reported. 050829 style arithmetic applies in reverse, so 50829 seconds
// read as 14:07:09.
TEST( DateTimeFormatParseTest, ModelKeywordsReadTheirFields )
{
    DateTimeSession sSession;
    // Today is pinned because several rows depend on it. A missing year becomes 2026 and a missing
    // month July, while a missing day becomes the 1st and not the 15th. YY and Y borrow their
    // leading digits from 2026, so "24" gives 2024 and "9" gives 2029.
    FixedClock      sClock( UtcTime( 2026, 7, 15, 12 ) );
    // Day 60 is February 29th in 2024 (31 + 29), but March 1st in 4 BC, which is no leap year.
    // With AM, 12 becomes hour 0, and with PM it stays 12 while 01 becomes 13. RR maps 49 to 2049
    // and 50 to 1950. In Y,YYY the comma may be misplaced or absent as long as four digits are
    // there, so "20,24" is read and "2,24" is not.
    const std::vector<ParseCase> sCases =
    {
        { DTL_TYPE_DATE, "DD MON YYYY", "05 MAR 2024", 0, "2024-03-05 00:00:00" },
        { DTL_TYPE_DATE, "DD MON YYYY", "05 march 2024", 0, "2024-03-05 00:00:00" },
        { DTL_TYPE_DATE, "DD MON YYYY", "05 MRZ 2024", 12141, "not a valid month" },
        { DTL_TYPE_DATE, "DD Month YYYY", "5 September 2024", 0, "2024-09-05 00:00:00" },
        { DTL_TYPE_DATE, "DD Month YYYY", "5 sep 2024", 0, "2024-09-05 00:00:00" },
        { DTL_TYPE_DATE, "DD RM YYYY", "5 viii 2024", 0, "2024-08-05 00:00:00" },
        { DTL_TYPE_DATE, "DD RM YYYY", "5 IX 2024", 0, "2024-09-05 00:00:00" },
        { DTL_TYPE_DATE, "DD RM YYYY", "5 XIII 2024", 12142, "" },
        { DTL_TYPE_TIME, "HH12:MI AM", "12:30 AM", 0, "00:30:00.000000" },
        { DTL_TYPE_TIME, "HH12:MI AM", "12:30 PM", 0, "12:30:00.000000" },
        { DTL_TYPE_TIME, "HH12:MI AM", "01:30 pm", 0, "13:30:00.000000" },
        { DTL_TYPE_TIME, "HH12:MI AM", "13:30 PM", 12152, "hour must be between 1 and 12" },
        { DTL_TYPE_TIME, "HH12:MI AM", "01:30 XM", 12159, "AM/A.M. or PM/P.M. required" },
        { DTL_TYPE_TIME, "HH12:MI P.M.", "01:30 P.M.", 0, "13:30:00.000000" },
        { DTL_TYPE_DATE, "YYYY-MM-DD DY", "2024-03-05 TUE", 0, "2024-03-05 00:00:00" },
        { DTL_TYPE_DATE, "YYYY-MM-DD DY", "2024-03-05 WED", 12135, "day of week conflicts with Julian date" },
        { DTL_TYPE_DATE, "YYYY-MM-DD Day", "2024-03-05 Tuesday", 0, "2024-03-05 00:00:00" },
        { DTL_TYPE_DATE, "YYYY-MM-DD D", "2024-03-05 3", 0, "2024-03-05 00:00:00" },
        { DTL_TYPE_DATE, "YYYY-MM-DD D", "2024-03-05 8", 12144, "not a valid day of the week" },
        { DTL_TYPE_DATE, "RR-MM-DD", "49-01-02", 0, "2049-01-02 00:00:00" },
        { DTL_TYPE_DATE, "RR-MM-DD", "50-01-02", 0, "1950-01-02 00:00:00" },
        { DTL_TYPE_DATE, "RRRR-MM-DD", "1949-01-02", 0, "1949-01-02 00:00:00" },
        { DTL_TYPE_DATE, "DDD YYYY", "366 2023", 12145, "day of year must be between 1 and 365 (366 for leap year)" },
        { DTL_TYPE_DATE, "DDD YYYY", "060 2024", 0, "2024-02-29 00:00:00" },
        { DTL_TYPE_DATE, "DDD YYYY BC", "060 0001 BC", 0, "-0001-02-29 00:00:00" },
        { DTL_TYPE_DATE, "DDD YYYY BC", "060 0004 BC", 0, "-0004-03-01 00:00:00" },
        { DTL_TYPE_DATE, "DDD MM YYYY", "060 02 2024", 0, "2024-02-29 00:00:00" },
        { DTL_TYPE_DATE, "DDD MM YYYY", "060 03 2024", 12135, "month conflicts with Julian date" },
        { DTL_TYPE_DATE, "J", "2460375", 0, "2024-03-05 00:00:00" },
        { DTL_TYPE_DATE, "J", "5373485", 12148, "julian date must be between 0 and 5373484" },
        { DTL_TYPE_DATE, "J YYYY", "2460375 2023", 12135, "year conflicts with Julian date" },
        { DTL_TYPE_DATE, "J DY", "2460375 TUE", 0, "2024-03-05 00:00:00" },
        { DTL_TYPE_DATE, "J DY", "2460375 MON", 12135, "day of week conflicts with Julian date" },
        { DTL_TYPE_DATE, "YYYY", "2024", 0, "2024-07-01 00:00:00" },
        { DTL_TYPE_DATE, "MM-DD", "03-05", 0, "2026-03-05 00:00:00" },
        { DTL_TYPE_DATE, "YY-MM-DD", "24-03-05", 0, "2024-03-05 00:00:00" },
        { DTL_TYPE_DATE, "Y-MM-DD", "9-03-05", 0, "2029-03-05 00:00:00" },
        { DTL_TYPE_DATE, "YYYY-MM-DD", "2024-03-05 ", 0, "2024-03-05 00:00:00" },
        { DTL_TYPE_DATE, "YYYY-MM-DD", "2024-03-05x", 12138, "" },
        { DTL_TYPE_DATE, "YYYY-MM-DD", "2024", 12137, "" },
        { DTL_TYPE_DATE, "Y,YYY-MM-DD", "2,024-03-05", 0, "2024-03-05 00:00:00" },
        { DTL_TYPE_DATE, "Y,YYY-MM-DD", "20,24-03-05", 0, "2024-03-05 00:00:00" },
        { DTL_TYPE_DATE, "Y,YYY-MM-DD", "2024-03-05", 0, "2024-03-05 00:00:00" },
        { DTL_TYPE_DATE, "Y,YYY-MM-DD", "2,24-03-05", 12139, "" },
        { DTL_TYPE_DATE, "YYYY BC-MM-DD", "0044 BC-03-15", 0, "-0044-03-15 00:00:00" },
        { DTL_TYPE_DATE, "YYYY B.C.-MM-DD", "0044 A.D.-03-15", 0, "0044-03-15 00:00:00" },
        { DTL_TYPE_DATE, "YYYY BC-MM-DD", "0044 XX-03-15", 12147, "BC/B.C. or AD/A.D. required" },
        { DTL_TYPE_TIME, "SSSSS", "50829", 0, "14:07:09.000000" },
        { DTL_TYPE_TIME, "SSSSS", "86400", 12158, "seconds in day must be between 0 and 86399" },
        { DTL_TYPE_TIME, "HH24 SSSSS", "13 50829", 12135, "hour conflicts with seconds in day" },
        { DTL_TYPE_TIME, "HH24:MI SSSSS", "14:08 50829", 12135, "minutes of hour conflicts with seconds in day" },
        { DTL_TYPE_TIME, "HH24:MI:SS.FF3", "14:07:09.5", 0, "14:07:09.500000" },
        { DTL_TYPE_TIME, "HH24:MI:SS.FF1", "14:07:09.55", 12138, "" },
        { DTL_TYPE_TIME, "HH24\"h\"MI", "14h07", 0, "14:07:00.000000" },
        { DTL_TYPE_TIME, "HH24\"h\"MI", "14x07", 12136, "" },
        { DTL_TYPE_TIME, "HH24\"hr\"MI", "14hr07", 0, "14:07:00.000000" },
        { DTL_TYPE_TIME, "HH24\"hr\"MI", "14h", 12136, "" },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, "HH24:MI TZH", "10:00 -03", 0, "10:00:00.000000 -03:30" },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, "HH24:MI TZM", "10:00 15", 0, "10:00:00.000000 +05:15" },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, "HH24:MI TZH:TZM", "10:00", 0, "10:00:00.000000 +05:30" },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, "HH24:MI TZH:TZM", "10:00 - 09:00", 0, "10:00:00.000000 -09:00" },
    };

    // This zone of +05:30 completes partial zones: "-03" takes its minutes from here and becomes
    // -03:30, and a lone TZM of 15 takes the hour and becomes +05:15.
    sSession.mGmtOffset = 19800;
    RunParseCases( sCases, sSession );
}

/* Today comes from the session's zone: late UTC on the 31st is already the 1st east of Greenwich. */
TEST( DateTimeFormatParseTest, TodayIsTheSessionsDate )
{
    DateTimeSession sSession;
    // Eight in the evening UTC on December 31st, chosen so that a zone four or more hours to the
    // east is already in the next year.
    FixedClock      sClock( UtcTime( 2025, 12, 31, 20 ) );

    // Nine hours ahead it is 05:00 on January 1st, 2026, so a text with only the day gets January
    // 2026. With offset 0 below, the same text gets December 2025.
    sSession.mGmtOffset = 32400;
    RunParseCases( { { DTL_TYPE_DATE, "DD", "15", 0, "2026-01-15 00:00:00" } }, sSession );
    sSession.mGmtOffset = 0;
    RunParseCases( { { DTL_TYPE_DATE, "DD", "15", 0, "2025-12-15 00:00:00" } }, sSession );

    // Moves today into the second half of a century, where RR works the other way round: from
    // 2060, "49" means the coming century, 2149, and "99" the current one, 2099. From 2026 the
    // boundary rows above gave 2049 and 1950.
    FixedClock sLater( UtcTime( 2060, 6, 1 ) );
    RunParseCases( { { DTL_TYPE_DATE, "RR-MM-DD", "49-01-02", 0, "2149-01-02 00:00:00" },
                     { DTL_TYPE_DATE, "RR-MM-DD", "99-01-02", 0, "2099-01-02 00:00:00" } }, sSession );
}

// Converts one text in three encodings and expects the same stored value. The narrow parse serves
// as the reference, so the test does not depend on how the value is laid out.
TEST( DateTimeFormatParseTest, WideTextParsesAsItsConversion )
{
    DateTimeSession sSession;
    dtlFuncVector   sVector = MakeDateTimeVector();
    const char    * sText = "2024-03-05 14:07:09.123456";
    // The text is plain ASCII, so copying it character by character into wider units already gives
    // valid UTF-16 and UTF-32.
    std::u16string  sUtf16( sText, sText + strlen( sText ) );
    std::u32string  sUtf32( sText, sText + strlen( sText ) );
    DateTimeValue   sNarrow( DTL_TYPE_TIMESTAMP );
    DateTimeValue   sWide16( DTL_TYPE_TIMESTAMP );
    DateTimeValue   sWide32( DTL_TYPE_TIMESTAMP );
    stlBool         sWithInfo;
    Errors          sErrors;

    ASSERT_EQ( SetFromText( DTL_TYPE_TIMESTAMP, sText, 6, sNarrow, sSession ), 0 );
    // The length is given in bytes, not characters: the 26 characters make 52 bytes here and 104
    // in the UTF-32 call. Passing the character count would cut the text.
    ASSERT_EQ( dtlTimestampSetValueFromWCharString( DTL_UNICODE_UTF16, sUtf16.data(), (stlInt64)sUtf16.size() * 2, 6,
                                                    DTL_NOT_APPLICABLE, 0, 0, 16, &sWide16.mValue, &sWithInfo,
                                                    &sVector, &sSession, &sErrors ), STL_SUCCESS );
    ASSERT_EQ( dtlTimestampSetValueFromWCharString( DTL_UNICODE_UTF32, sUtf32.data(), (stlInt64)sUtf32.size() * 4, 6,
                                                    DTL_NOT_APPLICABLE, 0, 0, 16, &sWide32.mValue, &sWithInfo,
                                                    &sVector, &sSession, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( sWide16.Int64(), sNarrow.Int64() );
    EXPECT_EQ( sWide32.Int64(), sNarrow.Int64() );

    /* an encoding that is neither UTF-16 nor UTF-32 never indexes past its row */
    EXPECT_EQ( dtlTimestampSetValueFromWCharString( (dtlUnicodeEncoding)7, sUtf16.data(), 4, 6, DTL_NOT_APPLICABLE, 0,
                                                    0, 16, &sWide16.mValue, &sWithInfo, &sVector, &sSession,
                                                    &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12001 );
}

/* What one parse of a text leaves: status, error, fields, fraction and zone. */
struct ParseOutcome
{
    stlStatus   mStatus;
    // 0 after a success, so that two successful outcomes compare equal here. The same holds for
    // the empty mMessage.
    stlInt32    mCode;
    std::string mMessage;
    dtlExpTime  mTime;
    stlInt32    mFraction;
    stlInt32    mZone;

    // Puts the whole outcome into one string, including weekday and day of year. Two parses can
    // then be compared in a single check, and a mismatch prints all fields of both sides. A new
    // field has to be added here, or differences in it stay hidden.
    std::string Describe() const
    {
        std::ostringstream sOut;
        sOut << mStatus << " " << mCode << " [" << mMessage << "] " << mTime.mYear << "-" << mTime.mMonth << "-"
             << mTime.mDay << " " << mTime.mHour << ":" << mTime.mMinute << ":" << mTime.mSecond << " w"
             << mTime.mWeekDay << " d" << mTime.mYearDay << " f" << mFraction << " z" << mZone;
        return sOut.str();
    }
};

// The direct reader and the interpreter share this signature, so ParseWith() can call either one
// under identical conditions.
typedef stlStatus (*ParseFunc)( dtlDataType, const stlChar *, stlInt64, dtlDateTimeFormatInfo *, dtlExpTime *,
                                stlInt32 *, stlInt32 *, dtlFuncVector *, void *, stlErrorStack * );

/* Starts from marks, not zeros, so a field one reader writes and the other leaves shows up. */
ParseOutcome ParseWith( ParseFunc aFunc, const std::string & aText, dtlDateTimeFormatInfo * aInfo,
                        DateTimeSession & aSession )
{
    dtlFuncVector sVector = MakeDateTimeVector();
    ParseOutcome  sOutcome;
    Errors        sErrors;

    // The marks differ from one another, so a value written into the wrong field is noticed as
    // well as one not written. They are outside what the tested fields can hold as hours or
    // months, but what matters is that both readers start from the same ones.
    sOutcome.mTime = dtlExpTime{ 71, 72, 73, 74, 75, 76, 77, 78, 0, 0, 0 };
    sOutcome.mFraction = 79;
    sOutcome.mZone = 80;
    // Calls the reader directly, below the layer that builds a stored value, because the
    // broken-down fields are what has to match. The type is fixed to DATE, so models for other
    // types do not belong here.
    sOutcome.mStatus = aFunc( DTL_TYPE_DATE, aText.data(), (stlInt64)aText.size(), aInfo, &sOutcome.mTime,
                              &sOutcome.mFraction, &sOutcome.mZone, &sVector, &aSession, &sErrors );
    // The error stack is consulted only after a failure. A success is recorded as 0 with no
    // message.
    sOutcome.mCode = ( sOutcome.mStatus == STL_SUCCESS ) ? 0 : sErrors.Code();
    sOutcome.mMessage = ( sOutcome.mStatus == STL_SUCCESS ) ? "" : sErrors.Message();
    return sOutcome;
}

// Gives two characters for values from 0 to 99, such as "07" for 7. The second % 10 keeps the
// first character a digit for larger values, but the hundreds are lost.
std::string TwoDigits( int aValue )
{
    return std::string( 1, (char)( '0' + aValue / 10 % 10 ) ) + (char)( '0' + aValue % 10 );
}

/* Texts at every field edge of YYYY-MM-DD [HH:MI:SS], and the shapes around them. */
std::vector<std::string> DateEdgeTexts()
{
    // Covers the leap year rules: 2024 is divisible by 4, 1900 and 2100 are full centuries without
    // a leap day, and 2000 and 0400 have one. 0000 lies outside the permitted years, and 0001 and
    // 9999 are the outermost ones without a sign.
    const char * sYears[] = { "0000", "0001", "0004", "0100", "0400", "1582", "1900", "2000",
                              "2023", "2024", "2100", "9999" };
    // 0 and 13 lie just outside the range. 4, 6, 9 and 11 have 30 days and 2 has its own rule, so
    // together with the days 28 to 32 the last day of a month is tested from both sides.
    const int    sMonths[] = { 0, 1, 2, 4, 6, 9, 11, 12, 13, 99 };
    const int    sDays[] = { 0, 1, 28, 29, 30, 31, 32, 99 };
    // Two of these dates do not exist. Combined with bad hours, minutes and seconds they give
    // texts with two errors, where both readers must report the same one first.
    const char * sDates[] = { "2024-02-29", "2023-02-29", "0001-01-01", "9999-12-31", "2024-04-31" };
    const int    sHours[] = { 0, 9, 23, 24, 99 };
    const int    sMinutes[] = { 0, 59, 60 };
    const int    sSeconds[] = { 0, 59, 60 };
    // Near misses of the plain shape: missing digits, signs, other separators, outer blanks,
    // letters in place of digits and leftover text. A shortcut reader is most likely to go wrong
    // here, by accepting something it should leave to the interpreter.
    std::vector<std::string> sTexts =
    {
        "", " ", "2024", "2024-", "2024-01", "2024-01-", "2024-01-1", "2024-1-15", "24-01-15", "02024-01-15",
        "+2024-01-15", "-2024-01-15", "-0001-02-29", " 2024-01-15", "2024-01-15 ", "2024/01/15", "2024.01.15",
        "2024 01 15", "2024-01-15T10:20:30", "2024-01-15  10:20:30", "2024-01-15 10", "2024-01-15 10:20",
        "2024-01-15 10:20:3", "2024-01-15 10:20:30 ", "2024-01-15 10:20:30.5", "2024-01-15 10-20-30",
        "2024-01-15 10.20.30", "2024-01-1a", "2024-0a-15", "202a-01-15", "2024-01-15 1a:20:30",
        "2024-01-15 10:2a:30", "2024-01-15 10:20:3a", "2024x01-15", "2024-01x15", "2024-01-15x10:20:30",
        "2024-01-15 10x20:30", "2024-01-15 10:20x30", "2024-01-15 -1:20:30", "2024-01-15 +1:20:30",
        "10000-01-01", "2024-01-15\t10:20:30", "2024-01-15\n", "\t2024-01-15", "2024--1-15", "2024-01--1",
        "2024-01-15 10:20:30:40", "2024-01-15 23:59:59", "2024-12-31 00:00:00",
    };

    // 12 years, 10 months and 8 days give 960 dates, valid and invalid ones mixed. The caller has
    // to find out which is which.
    for( const char * sYear : sYears )
    {
        for( int sMonth : sMonths )
        {
            for( int sDay : sDays )
            {
                sTexts.push_back( std::string( sYear ) + "-" + TwoDigits( sMonth ) + "-" + TwoDigits( sDay ) );
            }
        }
    }
    // 5 dates with 5 hours, 3 minutes and 3 seconds give another 225 texts in the long shape.
    for( const char * sDate : sDates )
    {
        for( int sHour : sHours )
        {
            for( int sMinute : sMinutes )
            {
                for( int sSecond : sSeconds )
                {
                    sTexts.push_back( std::string( sDate ) + " " + TwoDigits( sHour ) + ":" + TwoDigits( sMinute ) +
                                      ":" + TwoDigits( sSecond ) );
                }
            }
        }
    }
    return sTexts;
}

/*
 * The plain shapes of the default DATE model are read without its
 * interpreter: every text, by the built-in default, by a session's own
 * compilation of the same model and by other session models, must give
 * exactly what the interpreter gives, errors and untouched fields included.
 */
TEST( DateTimeFormatParseTest, DefaultDateReaderAgreesWithTheInterpreter )
{
    DateTimeSession          sSession;
    FixedClock               sClock( UtcTime( 2026, 7, 15, 12 ) );
    std::vector<std::string> sTexts = DateEdgeTexts();
    // These objects own the buffers to which sInfos points, so they have to live as long as that
    // list is used. Their number must match the entries in sModelTexts.
    CompiledFormat           sModels[4];
    // The first entry is the default model compiled anew, which gives the same text in a different
    // block than the built-in one. The others vary the sign, the time part and the separators, so
    // they show whether a shortcut is also taken for a model it does not fit.
    const char             * sModelTexts[] = { DTL_DATE_FORMAT, "YYYY-MM-DD HH24:MI:SS", "SYYYY-MM-DD",
                                               "SYYYY/MM/DD HH24:MI:SS" };
    std::vector<dtlDateTimeFormatInfo *> sInfos = { gDtlNLSDateFormatInfoForODBC };

    for( size_t i = 0; i < STL_ARRAY_SIZE( sModelTexts ); i++ )
    {
        ASSERT_EQ( sModels[i].Compile( DTL_TYPE_DATE, sModelTexts[i] ), 0 ) << sModelTexts[i];
        sInfos.push_back( sModels[i].Info() );
    }

    for( dtlDateTimeFormatInfo * sInfo : sInfos )
    {
        for( const std::string & sText : sTexts )
        {
            // Both calls get the same text, model, session and starting marks, so a difference can
            // only come from the readers themselves.
            ParseOutcome sDirect = ParseWith( dtfToDateTimeFromString, sText, sInfo, sSession );
            ParseOutcome sInterpreted = ParseWith( dtfToDateTimeByFormat, sText, sInfo, sSession );

            // Not fatal, so one run lists all texts on which the two differ.
            EXPECT_EQ( sDirect.Describe(), sInterpreted.Describe() )
                << "[" << sText << "] by [" << dtlGetDateTimeFormatString( sInfo ) << "]";
        }
    }
}

/* Digits where "YYYY-MM-DD" or "YYYY-MM-DD HH:MI:SS" has them and its separators elsewhere. */
bool IsPlainDateShape( const std::string & aText )
{
    // The letter d stands for a digit and the other characters for themselves. The short shape is
    // simply the first ten characters of the long one.
    const std::string sShape = "dddd-dd-dd dd:dd:dd";

    // Must come before the loop: with 19 as the largest accepted size, the index cannot run past
    // the end of sShape.
    if( ( aText.size() != 10 ) && ( aText.size() != 19 ) )
    {
        return false;
    }
    for( size_t i = 0; i < aText.size(); i++ )
    {
        // Where the shape has a d, any ASCII digit will do, and elsewhere the character has to be
        // identical. Values are not judged, so "2024-99-99" counts as plain, and it is left to the
        // two parsers to refuse it.
        if( ( sShape[i] == 'd' ) ? ( stlIsAsciiDigit( aText[i] ) == STL_FALSE ) : ( aText[i] != sShape[i] ) )
        {
            return false;
        }
    }
    return true;
}

/* A plain YYYY-MM-DD [HH:MI:SS] text is a DATE exactly when Python's datetime takes it, with the same fields. */
TEST( DateTimeFormatParseTest, DefaultDateTextsAgreeWithPython )
{
    DateTimeSession          sSession;
    std::vector<std::string> sTexts;
    std::string              sScript = "import datetime\ntexts = [\n";

    for( const std::string & sText : DateEdgeTexts() )
    {
        // Leaves out the loose shapes, for which strptime and the DATE model follow different
        // rules. In the plain shapes the two must agree about which dates exist.
        if( IsPlainDateShape( sText ) )
        {
            sTexts.push_back( sText );
            // Such texts consist of digits, hyphens, colons and a blank, so they can stand in
            // quotes without escaping.
            sScript += "    '" + sText + "',\n";
        }
    }
    // The text length selects the pattern, and the output has the full 19 characters in both
    // cases, like a rendered DATE, with midnight for a missing time. Second 60 passes strptime's
    // pattern, but the datetime cannot be built from it, which raises ValueError as well.
    sScript +=
        "]\n"
        "for t in texts:\n"
        "    try:\n"
        "        d = datetime.datetime.strptime(t, '%Y-%m-%d %H:%M:%S' if len(t) == 19 else '%Y-%m-%d')\n"
        "        print('%04d-%02d-%02d %02d:%02d:%02d' % (d.year, d.month, d.day, d.hour, d.minute, d.second))\n"
        "    except ValueError:\n"
        "        print('ERR')\n";

    std::vector<std::vector<std::string>> sLines = SplitLines( RunPython( sScript ) );
    // One line per text is expected, "ERR" included, so that the rows can be paired by index
    // below.
    ASSERT_EQ( sLines.size(), sTexts.size() ) << "python3 gave no output";

    for( size_t i = 0; i < sTexts.size(); i++ )
    {
        DateTimeValue sValue( DTL_TYPE_DATE );
        stlInt32      sCode = SetFromText( DTL_TYPE_DATE, sTexts[i], 0, sValue, sSession );

        if( sLines[i][0] == "ERR" )
        {
            // Python reports only that the text is invalid, so any error code is accepted here.
            // The codes themselves are checked in the tables further up.
            EXPECT_NE( sCode, 0 ) << sTexts[i];
        }
        else
        {
            // Fatal, because after a failed parse sValue holds nothing worth rendering.
            ASSERT_EQ( sCode, 0 ) << sTexts[i];
            EXPECT_EQ( ToText( sValue, sSession ), sLines[i][0] ) << sTexts[i];
        }
    }
}

/*
 * Round trips: random values rendered by a model and read back by it give
 * the same image, for every type and a set of readable models.
 */
TEST( DateTimeFormatRoundTripTest, RenderedTextReadsBackToTheSameValue )
{
    // mFractionDigits says how many digits of the second survive the model, and mBeforeChrist
    // whether it can express the era. Random values are fitted to both, since a model cannot
    // return what it does not print.
    struct Model { dtlDataType mType; std::string mText; stlInt32 mFractionDigits; bool mBeforeChrist; };
    // A model qualifies if its text determines the value completely. "J SSSSS" does so with two
    // numbers, and "YYYY-DDD" with a day of year in place of month and day. "Y,YYY/RM/DD" shows
    // neither sign nor era, so it is limited to years after Christ.
    const Model sModels[] =
    {
        { DTL_TYPE_DATE, "", 0, true },
        { DTL_TYPE_TIME, "", 6, false },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, "", 6, false },
        { DTL_TYPE_TIMESTAMP, "", 6, true },
        { DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, "", 6, true },
        { DTL_TYPE_TIMESTAMP, "DD Mon YYYY HH12:MI:SS AM", 0, false },
        { DTL_TYPE_TIMESTAMP, "Day, DD MONTH YYYY BC \"at\" HH24\"h\"MI SS.FF3", 3, true },
        { DTL_TYPE_TIMESTAMP, "J SSSSS", 0, true },
        { DTL_TYPE_TIMESTAMP, "YYYY-DDD HH24:MI:SS.FF2 a.d.", 2, true },
        { DTL_TYPE_TIMESTAMP, "Y,YYY/RM/DD HH24:MI:SS", 0, false },
        { DTL_TYPE_DATE, "SYYYYMMDDHH24MISS", 0, true },
        { DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, "YYYY-MM-DD\"T\"HH24:MI:SS.FF TZH:TZM", 6, false },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, "HH:MI:SS P.M. TZH TZM", 0, false },
        { DTL_TYPE_TIME, "SSSSS.FF5", 5, false },
    };
    DateTimeSession sSession;
    std::mt19937_64 sRandom( 77 );

    for( const Model & sModel : sModels )
    {
        CompiledFormat sFormat;
        int            sSlot = FormatSlot( sModel.mType );
        dtlDateTimeFormatInfo * sDefault = sSession.mFormat[sSlot];

        if( !sModel.mText.empty() )
        {
            ASSERT_EQ( sFormat.Compile( sModel.mType, sModel.mText ), 0 ) << sModel.mText;
            // ToText() and SetFromText() both work with the session's model, so the exchange stays
            // in force for the whole inner loop.
            sSession.mFormat[sSlot] = sFormat.Info();
        }

        for( int i = 0; i < 3000; i++ )
        {
            DateTimeValue sValue( sModel.mType );
            DateTimeValue sBack( sModel.mType );
            // A microsecond within one day, from 0 up to one below DTL_USECS_PER_DAY.
            stlInt64      sTime = (stlInt64)( sRandom() % (stlUInt64)DTL_USECS_PER_DAY );
            stlInt64      sDay = (stlInt64)( sRandom() % (stlUInt64)( DTL_MAX_JULIAN_DAY + 1 ) );
            // Whole minutes from -50400 to 50400 seconds, since 1680 * 60 = 100800. TZH and TZM
            // cannot show seconds, so a finer zone would be lost in the text.
            stlInt32      sZone = (stlInt32)( sRandom() % 1681 ) * 60 - 50400;
            stlInt64      sScale = dtlTimestampTypeScale[sModel.mFractionDigits];
            stlInt64      sImage;

            if( !sModel.mBeforeChrist && sDay < 1721426 )
            {
                // 1721426 is the day number of January 1st in the year 1. Earlier days are shifted
                // up by that amount, which puts them after the turn of the era and still well
                // below the last permitted day.
                sDay += 1721426;
            }
            // Cuts off what the model does not print. With three digits, 123456 microseconds
            // become 123000. Without this step the comparison below would fail on a correct round
            // trip.
            sTime = ( sTime / sScale ) * sScale;
            // Builds the expected stored number by hand, independently of the parser:
            // microseconds, counted from day 0 for types with a date and from midnight for the
            // others.
            switch( sModel.mType )
            {
                case DTL_TYPE_TIME:
                    sImage = sTime;
                    break;
                case DTL_TYPE_DATE:
                    sImage = sDay * DTL_USECS_PER_DAY + ( sTime / DTL_USECS_PER_SEC ) * DTL_USECS_PER_SEC;
                    break;
                case DTL_TYPE_TIME_WITH_TIME_ZONE:
                    // The stored number is in UTC. The zone is negative to the east, so adding it
                    // converts local time: 10:00 at +09:00 has zone -32400 and is stored as 01:00.
                    // The result may be negative, as 01:00 in that zone gives minus eight hours.
                    sImage = sTime + (stlInt64)sZone * DTL_USECS_PER_SEC;
                    break;
                case DTL_TYPE_TIMESTAMP:
                    sImage = sDay * DTL_USECS_PER_DAY + sTime;
                    break;
                default:
                    // The remaining type is the timestamp with zone: day, local time and the same
                    // shift to UTC.
                    sImage = sDay * DTL_USECS_PER_DAY + sTime + (stlInt64)sZone * DTL_USECS_PER_SEC;
                    break;
            }
            memcpy( sValue.mImage, &sImage, 8 );
            // The zone follows directly after the eight bytes of the number. It is written for the
            // types without a zone too, but their length of 8 leaves it out of the value.
            memcpy( sValue.mImage + 8, &sZone, 4 );
            // 8 bytes of number, plus 4 bytes of zone where the type has one. Rendering and the
            // comparison below depend on this length.
            sValue.mValue.mLength = ( sModel.mType == DTL_TYPE_TIME_WITH_TIME_ZONE ||
                                      sModel.mType == DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE ) ? 12 : 8;

            std::string sText = ToText( sValue, sSession );
            // Fatal: a text that cannot be read back leaves nothing to compare, and the message
            // shows the text and the model that produced it.
            ASSERT_EQ( SetFromText( sModel.mType, sText, 6, sBack, sSession ), 0 )
                << "[" << sText << "] by [" << sModel.mText << "]";
            // The comparison is on the stored number and not on a second rendering, which could
            // hide a difference that the model does not print.
            ASSERT_EQ( sBack.Int64(), sImage ) << "[" << sText << "] by [" << sModel.mText << "]";
            ASSERT_EQ( sBack.mValue.mLength, sValue.mValue.mLength );
            if( sValue.mValue.mLength == 12 )
            {
                // The number is in UTC and does not reveal the zone, so two values can agree in it
                // and still differ here.
                ASSERT_EQ( sBack.Zone(), sZone ) << sText;
            }
        }
        // The default returns before sFormat goes out of scope at the end of this pass. The next
        // model of the same type also saves what it finds here as its default.
        sSession.mFormat[sSlot] = sDefault;
    }
}

} // namespace
