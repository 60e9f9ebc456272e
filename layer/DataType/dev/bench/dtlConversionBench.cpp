/*
 * dtlConversionBench.cpp: UTF-8 to and from UHC and GB18030 through the
 * conversion libraries (the stand-ins under DTL_CVT_HOME) against the C
 * library's iconv on the same text.
 *
 * The texts are 64 KiB of UTF-8 drawn with a fixed seed, a quarter of it
 * ASCII; full:0 draws the CJK part from the frequent characters, full:1
 * from the whole Hangul syllable block or all unified ideographs.
 */
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <string>
#include <vector>
#include <benchmark/benchmark.h>
#include <dtl.h>

namespace
{

// Times dtlMbConversion against iconv on identical text, in both directions, for UHC and GB18030.
// MakeUtf8Text draws the UTF-8 text; GetTexts converts it with iconv, checks that dtlMbConversion
// gives the same bytes, and caches both forms in a static table. BenchDtl and BenchIconv fetch
// that pair before their timed loop and convert one form into the other on each iteration. A
// failure while preparing is kept in the cache as a message, which the benchmarks on that pair
// then report instead of running.
const size_t BENCH_TEXT_BYTES = 64 * 1024;

/* Which characters a text draws its CJK part from. */
#define BENCH_COMMON  0     /* the frequent ones: KS X 1001 Hangul, GB2312 level-1 ideographs */
// Both values also serve as the benchmark argument and as the second index of the two-slot cache
// in GetTexts, so they must stay 0 and 1.
#define BENCH_FULL    1     /* all Hangul syllables, all unified ideographs U+4E00..U+9FA5 */

// Covers code points up to U+FFFF, in at most three bytes; the ranges drawn here end at U+D7A3.
// U+AC00 takes the last branch and becomes 0xEA 0xB0 0x80.
void AppendUtf8( std::string * aText, stlUInt32 aUcs )
{
    if( aUcs < 0x80 )
    {
        aText->push_back( (char)aUcs );
    }
    else if( aUcs < 0x800 )
    {
        aText->push_back( (char)( 0xC0 | ( aUcs >> 6 ) ) );
        aText->push_back( (char)( 0x80 | ( aUcs & 0x3F ) ) );
    }
    else
    {
        aText->push_back( (char)( 0xE0 | ( aUcs >> 12 ) ) );
        aText->push_back( (char)( 0x80 | ( ( aUcs >> 6 ) & 0x3F ) ) );
        aText->push_back( (char)( 0x80 | ( aUcs & 0x3F ) ) );
    }
}

/* A fixed pseudo-random sequence, the same on every run. */
stlUInt32 NextRandom( stlUInt32 * aState )
{
    *aState = *aState * 1103515245u + 12345u;
    // The low bits of a sequence taken modulo 2^32 repeat after short periods, so they are
    // dropped; the result has 24 bits.
    return *aState >> 8;
}

/* The frequent characters, as UTF-8, read out of iconv's EUC-KR or EUC-CN rows 16 on. */
std::vector<std::string> CommonCharacters( dtlCharacterSetID aSet )
{
    std::vector<std::string> sCharacters;
    iconv_t                  sCd = iconv_open( "UTF-8", ( aSet == DTL_UHC ) ? "EUC-KR" : "EUC-CN" );
    // Rows 0xB0..0xC8 give 25 x 94 = 2350 Hangul syllables; rows 0xB0..0xD7 hold the level-1
    // ideographs.
    stlInt32                 sLastRow = ( aSet == DTL_UHC ) ? 0xC8 : 0xD7;

    if( sCd == (iconv_t)-1 )
    {
        return sCharacters;
    }
    for( stlInt32 sRow = 0xB0; sRow <= sLastRow; sRow++ )
    {
        for( stlInt32 sCell = 0xA1; sCell <= 0xFE; sCell++ )
        {
            char     sIn[2] = { (char)sRow, (char)sCell };
            char     sOut[8];
            char   * sInPtr = sIn;
            char   * sOutPtr = sOut;
            size_t   sInLeft = 2;
            size_t   sOutLeft = sizeof( sOut );

            // Puts the descriptor back in its initial state, so that a cell that failed cannot
            // affect the next one.
            iconv( sCd, NULL, NULL, NULL, NULL );
            // A cell with no character assigned makes iconv fail and is left out, so the last row
            // may be partly empty.
            if( ( iconv( sCd, &sInPtr, &sInLeft, &sOutPtr, &sOutLeft ) != (size_t)-1 ) && ( sInLeft == 0 ) )
            {
                sCharacters.emplace_back( sOut, sizeof( sOut ) - sOutLeft );
            }
        }
    }
    iconv_close( sCd );
    return sCharacters;
}

/*
 * 64 KiB of UTF-8: a quarter ASCII, the rest CJK; for GB18030 also a few
 * Latin-1 letters, which take four-byte codes.
 */
std::string MakeUtf8Text( dtlCharacterSetID aSet, stlInt32 aRepertoire )
{
    static const char        sAscii[] = "      eeeettaaoinshrdlu,.0123456789";
    // Read for BENCH_FULL as well, so a failed iconv_open gives an empty text for both
    // repertoires.
    std::vector<std::string> sCommon = CommonCharacters( aSet );
    std::string              sText;
    // The state is local, so a given set and repertoire yield the same text on each call.
    stlUInt32                sState = 20240601;
    stlUInt32                sPick;

    if( sCommon.empty() )
    {
        return sText;
    }
    while( sText.size() < BENCH_TEXT_BYTES )
    {
        // The shares count characters, not bytes: with a quarter one-byte ASCII and the rest
        // three-byte CJK, ASCII is about a tenth of the bytes. For GB18030, picks 25..29 become
        // U+00C0..U+00FF.
        sPick = NextRandom( &sState ) % 100;
        if( sPick < 25 )
        {
            AppendUtf8( &sText, (stlUInt8)sAscii[NextRandom( &sState ) % ( sizeof( sAscii ) - 1 )] );
        }
        else if( ( aSet == DTL_GB18030 ) && ( sPick < 30 ) )
        {
            AppendUtf8( &sText, 0xC0 + NextRandom( &sState ) % 0x40 );
        }
        else if( aRepertoire == BENCH_COMMON )
        {
            sText += sCommon[NextRandom( &sState ) % sCommon.size()];
        }
        else if( aSet == DTL_UHC )
        {
            // The modulus is one past the last offset: 0xD7A4 - 0xAC00 = 11172 syllables, ending
            // at U+D7A3.
            AppendUtf8( &sText, 0xAC00 + NextRandom( &sState ) % ( 0xD7A4 - 0xAC00 ) );
        }
        else
        {
            AppendUtf8( &sText, 0x4E00 + NextRandom( &sState ) % ( 0x9FA6 - 0x4E00 ) );
        }
    }
    return sText;
}

/* One iconv descriptor per direction, reset before each whole-text call. */
class IconvRunner
{
public:
    // The object owns the descriptor and its destructor closes it, so instances stay local to one
    // function and are not copied.
    IconvRunner( const char * aTo, const char * aFrom ) : mCd( iconv_open( aTo, aFrom ) ) {}
    ~IconvRunner()
    {
        if( mCd != (iconv_t)-1 )
        {
            iconv_close( mCd );
        }
    }
    bool Usable() const { return mCd != (iconv_t)-1; }

    /* bytes written, or -1 */
    long Run( const std::string & aIn, std::vector<char> * aOut )
    {
        // iconv takes a non-const pointer but only advances it; the text itself is not written.
        char   * sIn = const_cast<char *>( aIn.data() );
        size_t   sInLeft = aIn.size();
        char   * sOut = aOut->data();
        size_t   sOutLeft = aOut->size();

        iconv( mCd, NULL, NULL, NULL, NULL );
        // Fails on a character without a mapping, on a cut-off sequence and on a full output
        // buffer. aOut is not grown, so its size() is the room the caller grants.
        if( ( iconv( mCd, &sIn, &sInLeft, &sOut, &sOutLeft ) == (size_t)-1 ) || ( sInLeft != 0 ) )
        {
            return -1;
        }
        return (long)( aOut->size() - sOutLeft );
    }

private:
    iconv_t mCd;
};

const char * IconvName( dtlCharacterSetID aSet )
{
    return ( aSet == DTL_UHC ) ? "UHC" : "GB18030";
}

/* The benchmark's texts: UTF-8 and the set's form of the same text. */
struct BenchTexts
{
    std::string mUtf8;
    std::string mSet;
    // False with an empty mWhyNot means not built yet; false with a message means building failed.
    bool        mReady = false;
    std::string mWhyNot;
};

const BenchTexts & GetTexts( dtlCharacterSetID aSet, stlInt32 aRepertoire )
{
    // Filled on first use and shared by the benchmarks of both converters and both directions,
    // which therefore work on the same bytes.
    static BenchTexts sTexts[DTL_CHARACTERSET_MAX][2];
    BenchTexts      & sTheseTexts = sTexts[aSet][aRepertoire];

    // A failed pair is not tried again, since its message is already set.
    if( !sTheseTexts.mReady && sTheseTexts.mWhyNot.empty() )
    {
        IconvRunner       sIconv( IconvName( aSet ), "UTF-8" );
        // Twice the text is enough: the largest growth is a two-byte Latin-1 letter becoming a
        // four-byte GB18030 code, while CJK shrinks from three bytes to two.
        std::vector<char> sOut( BENCH_TEXT_BYTES * 2 );
        std::vector<char> sOurs( BENCH_TEXT_BYTES * 2 );
        stlInt64          sTotal = 0;
        stlErrorStack     sErrorStack;
        long              sLength;

        // Must come before the first dtlMbConversion call below; the 1 replaces a value already in
        // the environment.
        setenv( "VELLUMBASE_HOME", DTL_CVT_HOME, 1 );
        STL_INIT_ERROR_STACK( &sErrorStack );
        sTheseTexts.mUtf8 = MakeUtf8Text( aSet, aRepertoire );
        sLength = ( sIconv.Usable() && !sTheseTexts.mUtf8.empty() ) ? sIconv.Run( sTheseTexts.mUtf8, &sOut ) : -1;
        if( sLength < 0 )
        {
            sTheseTexts.mWhyNot = "iconv cannot convert the text";
            return sTheseTexts;
        }
        sTheseTexts.mSet.assign( sOut.data(), sLength );

        /* both must give the same bytes, or the race means nothing */
        if( ( dtlMbConversion( DTL_UTF8, aSet, sTheseTexts.mUtf8.data(), sTheseTexts.mUtf8.size(), sOurs.data(),
                               sOurs.size(), NULL, &sTotal, &sErrorStack ) != STL_SUCCESS ) ||
            ( sTotal != sLength ) || ( memcmp( sOurs.data(), sOut.data(), sLength ) != 0 ) )
        {
            sTheseTexts.mWhyNot = "the conversion differs from iconv";
            return sTheseTexts;
        }
        // Only the direction from UTF-8 has been compared; the way back is timed without a
        // comparison.
        sTheseTexts.mReady = true;
    }
    return sTheseTexts;
}

void BenchDtl( benchmark::State & aState, dtlCharacterSetID aSet, bool aFromUtf8 )
{
    // Fetched ahead of the loop, so that building and checking the texts is not timed.
    const BenchTexts & sTexts = GetTexts( aSet, (stlInt32)aState.range( 0 ) );
    const std::string & sSource = aFromUtf8 ? sTexts.mUtf8 : sTexts.mSet;
    std::vector<char>   sDest( BENCH_TEXT_BYTES * 2 );
    stlInt64            sConsumed;
    stlInt64            sTotal;
    stlErrorStack       sErrorStack;

    if( !sTexts.mReady )
    {
        aState.SkipWithError( sTexts.mWhyNot.c_str() );
        return;
    }
    STL_INIT_ERROR_STACK( &sErrorStack );
    for( auto _ : aState )
    {
        if( dtlMbConversion( aFromUtf8 ? DTL_UTF8 : aSet, aFromUtf8 ? aSet : DTL_UTF8, sSource.data(),
                             sSource.size(), sDest.data(), sDest.size(), &sConsumed, &sTotal,
                             &sErrorStack ) != STL_SUCCESS )
        {
            // A range-based benchmark loop does not end by itself after SkipWithError, hence the
            // break.
            aState.SkipWithError( "conversion failed" );
            break;
        }
        // Together these two make the compiler treat the output as read, so the conversion cannot
        // be dropped.
        benchmark::DoNotOptimize( sDest.data() );
        benchmark::ClobberMemory();
    }
    // Counts source bytes, so rates compare between converters for one direction, but not between
    // directions, whose sources differ in size.
    aState.SetBytesProcessed( (int64_t)aState.iterations() * (int64_t)sSource.size() );
}

void BenchIconv( benchmark::State & aState, dtlCharacterSetID aSet, bool aFromUtf8 )
{
    const BenchTexts & sTexts = GetTexts( aSet, (stlInt32)aState.range( 0 ) );
    const std::string & sSource = aFromUtf8 ? sTexts.mUtf8 : sTexts.mSet;
    // The target comes first, as in iconv_open.
    IconvRunner         sIconv( aFromUtf8 ? IconvName( aSet ) : "UTF-8", aFromUtf8 ? "UTF-8" : IconvName( aSet ) );
    std::vector<char>   sDest( BENCH_TEXT_BYTES * 2 );

    if( !sTexts.mReady )
    {
        aState.SkipWithError( sTexts.mWhyNot.c_str() );
        return;
    }
    for( auto _ : aState )
    {
        if( sIconv.Run( sSource, &sDest ) < 0 )
        {
            aState.SkipWithError( "iconv failed" );
            break;
        }
        benchmark::DoNotOptimize( sDest.data() );
        benchmark::ClobberMemory();
    }
    aState.SetBytesProcessed( (int64_t)aState.iterations() * (int64_t)sSource.size() );
}

// A registered function receives only the state, so each wrapper fixes the set and the direction.
void BM_DtlUtf8ToUhc( benchmark::State & aState )       { BenchDtl( aState, DTL_UHC, true ); }
void BM_IconvUtf8ToUhc( benchmark::State & aState )     { BenchIconv( aState, DTL_UHC, true ); }
void BM_DtlUhcToUtf8( benchmark::State & aState )       { BenchDtl( aState, DTL_UHC, false ); }
void BM_IconvUhcToUtf8( benchmark::State & aState )     { BenchIconv( aState, DTL_UHC, false ); }
void BM_DtlUtf8ToGb18030( benchmark::State & aState )   { BenchDtl( aState, DTL_GB18030, true ); }
void BM_IconvUtf8ToGb18030( benchmark::State & aState ) { BenchIconv( aState, DTL_GB18030, true ); }
void BM_DtlGb18030ToUtf8( benchmark::State & aState )   { BenchDtl( aState, DTL_GB18030, false ); }
void BM_IconvGb18030ToUtf8( benchmark::State & aState ) { BenchIconv( aState, DTL_GB18030, false ); }

// Registers two runs, full:0 and full:1; the argument reaches GetTexts through range( 0 ).
#define BENCH_REGISTER( aName )  BENCHMARK( aName )->ArgName( "full" )->Arg( BENCH_COMMON )->Arg( BENCH_FULL )

BENCH_REGISTER( BM_DtlUtf8ToUhc );
BENCH_REGISTER( BM_IconvUtf8ToUhc );
BENCH_REGISTER( BM_DtlUhcToUtf8 );
BENCH_REGISTER( BM_IconvUhcToUtf8 );
BENCH_REGISTER( BM_DtlUtf8ToGb18030 );
BENCH_REGISTER( BM_IconvUtf8ToGb18030 );
BENCH_REGISTER( BM_DtlGb18030ToUtf8 );
BENCH_REGISTER( BM_IconvGb18030ToUtf8 );

} // namespace
