/*
 * dtlMbStrVerifyAllTest.cpp: the whole-text verifier against the
 * one-character verifier called character after character (valid and
 * broken texts of every set, built and random, cut at every length) and,
 * for UTF-8, against Python's strict decoder.
 */
#include <cstring>
#include <random>
#include <sstream>
#include <dtlTestSupport.h>

using namespace dtltest;

namespace
{

// SQL_ASCII is compared like the others, but RandomTextsAgreeWithOneByOne leaves it out when it
// bounds the number of valid texts.
const dtlCharacterSetID ALL_SETS[] = { DTL_SQL_ASCII, DTL_UTF8, DTL_UHC, DTL_GB18030 };

// What one verifier said about one text. The error stack is part of it, so two runs can be
// compared entry by entry without one run's errors reaching the other.
struct Outcome
{
    stlStatus mStatus;
    // Bytes accepted from the start of the text. On failure this is the offset where the rejected
    // character begins.
    stlInt64  mVerified;
    Errors    mErrors;
};

/* dtlMbStrVerify on every character in turn: the answer the whole-text verifier must give. */
void VerifyCharacterByCharacter( dtlCharacterSetID aSet, const std::vector<char> & aBytes, Outcome * aOutcome )
{
    stlInt64 sPos = 0;
    stlInt8  sLength = 0;

    aOutcome->mStatus = STL_SUCCESS;
    while( sPos < (stlInt64)aBytes.size() )
    {
        // The verifier is given the bytes that remain, not the length of one character, so a
        // character cut off by the end of the text is judged as cut.
        if( dtlMbStrVerify( aSet, aBytes.data() + sPos, (stlInt64)aBytes.size() - sPos, &sLength,
                            &aOutcome->mErrors ) != STL_SUCCESS )
        {
            aOutcome->mStatus = STL_FAILURE;
            break;
        }
        // The loop moves on by the length the verifier reported, so an accepted character has to
        // report at least 1 or the walk would not end.
        sPos += sLength;
    }
    // The break comes before the addition, so after a failure sPos still points at the start of
    // the bad character. An empty text skips the loop and gives success with 0.
    aOutcome->mVerified = sPos;
}

void VerifyWhole( dtlCharacterSetID aSet, const std::vector<char> & aBytes, Outcome * aOutcome )
{
    // The slow walk cannot yield -1, so a verifier that returns without setting the length shows
    // up as a difference.
    aOutcome->mVerified = -1;
    aOutcome->mStatus = dtlMbStrVerifyAll( aSet, aBytes.data(), (stlInt64)aBytes.size(), &aOutcome->mVerified,
                                           &aOutcome->mErrors );
}

// Two lowercase digits a byte with no separator, which serves the failure messages and is also
// what bytes.fromhex reads in the Python comparison.
std::string Hex( const std::vector<char> & aBytes )
{
    static const char sDigits[] = "0123456789abcdef";
    std::string       sText;

    for( char c : aBytes )
    {
        // The cast comes first because char may be signed: 0xC3 would then shift to a negative
        // index. As unsigned it gives entries 12 and 3, "c3".
        sText.push_back( sDigits[(stlUInt8)c >> 4] );
        sText.push_back( sDigits[(stlUInt8)c & 0xF] );
    }
    return sText;
}

/* Same status, same verified prefix, and the same error entries on the stack. */
::testing::AssertionResult SameOutcome( dtlCharacterSetID aSet, const std::vector<char> & aBytes )
{
    Outcome sSlow;
    Outcome sFast;

    VerifyCharacterByCharacter( aSet, aBytes, &sSlow );
    VerifyWhole( aSet, aBytes, &sFast );

    // The depths have to be equal before the loop below, which walks both stacks by the depth of
    // the slow one.
    if( ( sSlow.mStatus != sFast.mStatus ) || ( sSlow.mVerified != sFast.mVerified ) ||
        ( sSlow.mErrors.Depth() != sFast.mErrors.Depth() ) )
    {
        // The difference is returned, not reported here, so that callers can count it and limit
        // how many are printed.
        return ::testing::AssertionFailure() << "set " << aSet << " bytes " << Hex( aBytes ) << ": one by one "
                                             << sSlow.mStatus << "/" << sSlow.mVerified << "/depth "
                                             << sSlow.mErrors.Depth() << ", whole " << sFast.mStatus << "/"
                                             << sFast.mVerified << "/depth " << sFast.mErrors.Depth();
    }
    for( stlInt32 i = 0; i < sSlow.mErrors.Depth(); i++ )
    {
        const stlErrorData & sOne = sSlow.mErrors.mStack.mErrorData[i];
        const stlErrorData & sAll = sFast.mErrors.mStack.mErrorData[i];

        if( ( sOne.mErrorLevel != sAll.mErrorLevel ) || ( sOne.mErrorCode != sAll.mErrorCode ) ||
            ( sOne.mExternalErrorCode != sAll.mExternalErrorCode ) ||
            ( strcmp( sOne.mErrorMessage, sAll.mErrorMessage ) != 0 ) ||
            ( strcmp( sOne.mDetailErrorMessage, sAll.mDetailErrorMessage ) != 0 ) )
        {
            return ::testing::AssertionFailure() << "set " << aSet << " bytes " << Hex( aBytes )
                                                 << ": error entries differ: " << sOne.mErrorMessage << " ["
                                                 << sOne.mDetailErrorMessage << "] vs " << sAll.mErrorMessage
                                                 << " [" << sAll.mDetailErrorMessage << "]";
        }
    }
    return ::testing::AssertionSuccess();
}

/* Every prefix of the text, each in a buffer of exactly its size so a read past it is caught. */
void ExpectSameOnEveryCut( dtlCharacterSetID aSet, const std::vector<char> & aBytes, stlInt32 * aFailures )
{
    // The bound is inclusive: a text of 6 bytes is checked 7 times, from the empty prefix to the
    // whole text.
    for( size_t sCut = 0; sCut <= aBytes.size(); sCut++ )
    {
        std::vector<char> sPrefix( aBytes.begin(), aBytes.begin() + sCut );
        ::testing::AssertionResult sResult = SameOutcome( aSet, sPrefix );

        // The counter rises only on a failure, because && skips the right side otherwise. The
        // first ten failures are printed and later ones are just counted, so the caller has to
        // check the counter at its end.
        if( !sResult && ( (*aFailures)++ < 10 ) )
        {
            ADD_FAILURE() << sResult.message();
        }
    }
}

std::vector<char> Bytes( const std::string & aText )
{
    return std::vector<char>( aText.begin(), aText.end() );
}

/* A character or a stray byte: valid code points of every length, and bytes no rule likes. */
void AppendRandomPiece( dtlCharacterSetID aSet, std::mt19937 & aRandom, std::vector<char> & aBytes )
{
    // Of sixteen kinds, 0 to 5 are plain runs, 6 and 7 are single bytes, and 8 to 15, half of the
    // draws, are characters in the form of the set.
    stlUInt32 sKind = aRandom() % 16;
    // Drawn before the kind is looked at. Moving or dropping a draw shifts every later value of
    // the generator and so changes the texts a fixed seed gives.
    stlUInt32 sRandom = aRandom();

    if( sKind < 6 )
    {
        /* a run of plain bytes, long enough at times to cross whole words */
        stlUInt32 sRun = 1 + ( sRandom % ( ( sKind == 0 ) ? 40 : 6 ) );
        // Kind 0 runs for 1 to 40 bytes, kinds 1 to 5 for 1 to 6. The bytes lie in 0x20 to 0x7E.
        for( stlUInt32 i = 0; i < sRun; i++ )
        {
            aBytes.push_back( (char)( 0x20 + ( aRandom() % 0x5F ) ) );
        }
        return;
    }
    if( sKind == 6 )
    {
        aBytes.push_back( (char)( aRandom() & 0xFF ) );
        return;
    }
    if( sKind == 7 )
    {
        aBytes.push_back( (char)( 0x80 | ( aRandom() & 0x7F ) ) );
        return;
    }
    switch( aSet )
    {
        case DTL_UTF8:
        {
            /* a code point of a random length, surrogates and the values past the last included */
            static const stlUInt32 sRanges[4][2] = {
                { 0x80, 0x800 }, { 0x800, 0x10000 }, { 0x10000, 0x110000 }, { 0x80, 0x110000 } };
            // Kinds 8 to 15 map to rows 0 to 3 twice. Kinds 8 and 12 give two-byte characters, 9
            // and 13 three bytes, 10 and 14 four, and 11 and 15 take the wide row. Kind 15 also
            // raises the limit to 0x200000, past the last code point 0x10FFFF.
            stlUInt32              sLow = sRanges[sKind % 4][0];
            stlUInt32              sHigh = ( sKind == 15 ) ? 0x200000 : sRanges[sKind % 4][1];
            stlUInt32              sUcs = sLow + sRandom % ( sHigh - sLow );

            // The form is chosen by size alone, so surrogates are encoded like their neighbours.
            // As an example, 0xD55C becomes ED, 95 and then 9C from the shared last line.
            if( sUcs < 0x800 )
            {
                aBytes.push_back( (char)( 0xC0 | ( sUcs >> 6 ) ) );
            }
            else if( sUcs < 0x10000 )
            {
                aBytes.push_back( (char)( 0xE0 | ( sUcs >> 12 ) ) );
                aBytes.push_back( (char)( 0x80 | ( ( sUcs >> 6 ) & 0x3F ) ) );
            }
            else
            {
                // sUcs stays below 0x200000, so the shift leaves at most 7 and the lead byte lies
                // in 0xF0 to 0xF7.
                aBytes.push_back( (char)( 0xF0 | ( sUcs >> 18 ) ) );
                aBytes.push_back( (char)( 0x80 | ( ( sUcs >> 12 ) & 0x3F ) ) );
                aBytes.push_back( (char)( 0x80 | ( ( sUcs >> 6 ) & 0x3F ) ) );
            }
            aBytes.push_back( (char)( 0x80 | ( sUcs & 0x3F ) ) );
            break;
        }
        case DTL_GB18030:
            // Kinds 13 to 15 build the four-byte form, with lead bytes 0x81 to 0xFE and digits
            // 0x30 to 0x39 in turn. Kinds 8 to 12 fall through to the two-byte form.
            if( sKind >= 13 )
            {
                aBytes.push_back( (char)( 0x81 + sRandom % 0x7E ) );
                aBytes.push_back( (char)( 0x30 + ( sRandom >> 8 ) % 10 ) );
                aBytes.push_back( (char)( 0x81 + ( sRandom >> 16 ) % 0x7E ) );
                aBytes.push_back( (char)( 0x30 + ( sRandom >> 24 ) % 10 ) );
                break;
            }
            [[fallthrough]];
        default:
            // Second bytes run from 0x40 to 0xFE, 0x7F included, which GB18030 does not allow
            // there, so some of these pairs are broken on purpose of the range.
            aBytes.push_back( (char)( 0x81 + sRandom % 0x7E ) );
            aBytes.push_back( (char)( 0x40 + ( sRandom >> 8 ) % 0xBF ) );
            break;
    }
}

// aPieces counts pieces, not bytes. A piece adds at least one byte, so a count above zero gives a
// text that is not empty.
std::vector<char> RandomText( dtlCharacterSetID aSet, std::mt19937 & aRandom, size_t aPieces )
{
    std::vector<char> sBytes;

    for( size_t i = 0; i < aPieces; i++ )
    {
        AppendRandomPiece( aSet, aRandom, sBytes );
    }
    return sBytes;
}

}  // namespace

TEST( MbStrVerifyAllTest, EmptyNegativeAndUnknownSet )
{
    struct Case
    {
        const char      * mName;
        dtlCharacterSetID mSet;
        stlInt64          mLength;
        stlStatus         mStatus;
        stlInt32          mCode;
    };
    // An unknown set is an error only when there is text to check: with length 0 it succeeds, with
    // length 3 it fails with one entry. A negative length counts as empty.
    const Case sCases[] = {
        { "empty UTF-8", DTL_UTF8, 0, STL_SUCCESS, 0 },
        { "negative length", DTL_UTF8, -5, STL_SUCCESS, 0 },
        { "empty with an unknown set", (dtlCharacterSetID)9, 0, STL_SUCCESS, 0 },
        { "text with an unknown set", (dtlCharacterSetID)9, 3, STL_FAILURE, 12129 },
    };

    for( const Case & sCase : sCases )
    {
        // Starts at -1 so that the 0 expected below proves the function wrote it, on failure too.
        stlInt64 sVerified = -1;
        Errors   sErrors;

        SCOPED_TRACE( sCase.mName );
        EXPECT_EQ( dtlMbStrVerifyAll( sCase.mSet, "abc", sCase.mLength, &sVerified, &sErrors ), sCase.mStatus );
        EXPECT_EQ( sVerified, 0 );
        EXPECT_EQ( sErrors.Depth(), ( sCase.mStatus == STL_SUCCESS ) ? 0 : 1 );
        if( sCase.mStatus != STL_SUCCESS )
        {
            EXPECT_EQ( sErrors.Code(), sCase.mCode );
        }
    }

    /* the verified length is optional */
    Errors sErrors;
    // C3 opens a two-byte character and the text ends there, so the call has a verified length to
    // report but no place to put it.
    EXPECT_EQ( dtlMbStrVerifyAll( DTL_UTF8, "a\xC3", 2, NULL, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12121 );
}

/*
 * Every lead byte with second bytes on and around the limits of every
 * rule, then trail bytes inside and outside the continuation range, set at
 * every offset of a word after plain text and cut at every length.
 */
TEST( MbStrVerifyAllTest, EveryLeadByteAtEveryOffsetAgreesWithOneByOne )
{
    // These sit on the edges of the rules. In UTF-8, E0 needs a second byte from 0xA0, ED one up
    // to 0x9F, F0 one from 0x90 and F4 one up to 0x8F, while 0x30 to 0x39 are the second bytes of
    // GB18030's four-byte form.
    static const stlUInt8 sSeconds[] = { 0x00, 0x30, 0x39, 0x40, 0x41, 0x5A, 0x61, 0x7E, 0x7F, 0x80,
                                         0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFE, 0xFF };
    static const stlUInt8 sTrails[] = { 0x30, 0x41, 0x80, 0x81, 0xBF, 0xC3 };
    stlInt32              sFailures = 0;

    for( dtlCharacterSetID sSet : ALL_SETS )
    {
        for( stlInt32 sLead = 0x80; sLead < 0x100; sLead++ )
        {
            for( stlUInt8 sSecond : sSeconds )
            {
                for( stlUInt8 sTrail : sTrails )
                {
                    // The offset, 0 to 17, follows from the bytes themselves, which spreads the
                    // offsets without another loop. Lead 0xC3 with 0x80 and 0x80 sums to 451,
                    // which leaves 1, so one 'q' stands in front.
                    stlInt32 sOffset = ( sLead + sSecond + sTrail ) % 18;
                    std::vector<char> sBytes( (size_t)sOffset, 'q' );

                    sBytes.insert( sBytes.end(), { (char)sLead, (char)sSecond, (char)sTrail, (char)0x80,
                                                   (char)sTrail, 'z' } );
                    ExpectSameOnEveryCut( sSet, sBytes, &sFailures );
                }
            }
        }
    }
    EXPECT_EQ( sFailures, 0 );
}

TEST( MbStrVerifyAllTest, BuiltTextsAgreeWithOneByOne )
{
    // Every text runs under every set, so bytes meant for one set are noise to another and must
    // still get equal answers. The literal is split after \xA9 because the following "e" would be
    // read as part of the hex escape. In GB18030, E3 32 9A 35 is U+10FFFF, and the two codes after
    // it lie past the last code point.
    const std::string sTexts[] = {
        "",
        "plain text that runs on for more than sixteen bytes and then some more",
        "caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e, \xED\x95\x9C\xEA\xB8\x80 and \xF0\x9F\x98\x80 too",
        std::string( 31, 'x' ) + "\xC3\xA9" + std::string( 15, 'y' ) + "\xE2\x82\xAC",
        std::string( 16, 'x' ) + "\xED\xA0\x80",               /* a surrogate after a whole step */
        std::string( 8, 'x' ) + "\xE0\x9F\xBF",                /* an overlong form after a word */
        std::string( 24, 'x' ) + "\xF4\x90\x80\x80",           /* past U+10FFFF */
        std::string( 7, 'x' ) + "\xC1\xBF" + "tail",
        "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3",
        "\xEF\xBF\xBF\xEE\x80\x80\xED\x9F\xBF\xE1\x80\x80\xEC\xBF\xBF",
        "\xF0\x90\x80\x80\xF3\xBF\xBF\xBF\xF4\x8F\xBF\xBF\xF1\x80\x80",
        "\xB0\xA1\xB0\xA2 \x81\x30\x81\x30 \xFE\x39\xFE\x39 \x81\x41\xFF\x80",
        "\x90\x30\x81\x30\xE3\x32\x9A\x35\xE3\x32\x9A\x36\xE3\x32\x9B\x30",
    };
    stlInt32 sFailures = 0;

    for( dtlCharacterSetID sSet : ALL_SETS )
    {
        for( const std::string & sText : sTexts )
        {
            ExpectSameOnEveryCut( sSet, Bytes( sText ), &sFailures );
        }
    }
    EXPECT_EQ( sFailures, 0 );
}

/* Random mixes of plain runs, characters of every length and stray bytes. */
TEST( MbStrVerifyAllTest, RandomTextsAgreeWithOneByOne )
{
    // One generator runs through the sets in order, so reordering ALL_SETS or changing a draw
    // gives later sets different texts.
    std::mt19937 sRandom( 20261215 );
    stlInt32     sFailures = 0;
    // Indexed by the set's id, not by its place in ALL_SETS.
    stlInt32     sValid[DTL_CHARACTERSET_MAX] = { 0 };

    for( dtlCharacterSetID sSet : ALL_SETS )
    {
        for( stlInt32 i = 0; i < 20000; i++ )
        {
            std::vector<char>          sBytes = RandomText( sSet, sRandom, 1 + sRandom() % 12 );
            ::testing::AssertionResult sResult = SameOutcome( sSet, sBytes );
            Outcome                    sWhole;

            if( !sResult && ( sFailures++ < 10 ) )
            {
                ADD_FAILURE() << sResult.message();
            }
            // SameOutcome returns just its verdict, so the whole verifier runs again to learn
            // whether the text was valid.
            VerifyWhole( sSet, sBytes, &sWhole );
            sValid[sSet] += ( sWhole.mStatus == STL_SUCCESS ) ? 1 : 0;
            // Cutting multiplies the work by the length of the text, so it is done for 400 of the
            // 20000 texts of a set.
            if( i % 50 == 0 )
            {
                ExpectSameOnEveryCut( sSet, sBytes, &sFailures );
            }
        }
    }
    EXPECT_EQ( sFailures, 0 );
    /* the mix has both answers in good number */
    for( dtlCharacterSetID sSet : { DTL_UTF8, DTL_UHC, DTL_GB18030 } )
    {
        // Between 10% and 90% of the 20000 texts must be valid. Without this, a generator that
        // drifted to broken texts would leave the accepting path nearly untested while the
        // comparison still passed.
        EXPECT_GT( sValid[sSet], 2000 ) << sSet;
        EXPECT_LT( sValid[sSet], 18000 ) << sSet;
    }
}

/*
 * UTF-8 against Python's strict decoder: a text it decodes is valid whole,
 * and where it stops, at the start of the first bad sequence, is the
 * verified length.
 */
TEST( MbStrVerifyAllTest, Utf8AgreesWithPythonsDecoder )
{
    std::mt19937                   sRandom( 151215 );
    std::vector<std::vector<char>> sTexts;
    std::ostringstream             sScript;
    std::string                    sOracle;
    std::istringstream             sAnswers;
    stlInt32                       sMismatches = 0;

    for( stlInt32 i = 0; i < 20000; i++ )
    {
        sTexts.push_back( RandomText( DTL_UTF8, sRandom, 1 + sRandom() % 10 ) );
    }
    // T opens with a line break and ends with one, so splitting it leaves an empty piece at both
    // ends, which [1:-1] drops. Two texts give four pieces and two answers.
    sScript << "import sys\nT='''\n";
    for( const std::vector<char> & sText : sTexts )
    {
        sScript << Hex( sText ) << "\n";
    }
    sScript << "'''\n"
               "out=[]\n"
               "for h in T.split('\\n')[1:-1]:\n"
               "  b=bytes.fromhex(h)\n"
               "  try:\n"
               "    b.decode('utf-8'); out.append('ok')\n"
               "  except UnicodeDecodeError as e:\n"
               "    out.append(str(e.start))\n"
               "sys.stdout.write(' '.join(out))\n";
    sOracle = RunPython( sScript.str() );
    // The answers are separated by blanks and come in the order of sTexts, so the loop below pairs
    // them by position alone.
    sAnswers.str( sOracle );

    for( const std::vector<char> & sText : sTexts )
    {
        std::string sAnswer;
        Outcome     sWhole;
        std::string sOurs;

        // Fatal on purpose: once an answer is missing, the rest cannot be paired with their texts.
        ASSERT_TRUE( static_cast<bool>( sAnswers >> sAnswer ) ) << "python3 did not answer";
        VerifyWhole( DTL_UTF8, sText, &sWhole );
        // Both sides are brought to one form, "ok" or the offset of the first bad sequence. The
        // bytes 61 C3 give "1" on both sides.
        sOurs = ( sWhole.mStatus == STL_SUCCESS ) ? "ok" : std::to_string( sWhole.mVerified );
        if( ( sOurs != sAnswer ) && ( sMismatches++ < 10 ) )
        {
            ADD_FAILURE() << Hex( sText ) << ": ours " << sOurs << ", python " << sAnswer;
        }
    }
    EXPECT_EQ( sMismatches, 0 );
}
