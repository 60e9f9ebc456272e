/*
 * zlvCharToCBench.cpp: the per-cell cost of fetching character values,
 * the conversion nearly every column of the SQL tool goes through:
 * SQL_C_CHAR with the character sets agreeing (beside a bare memcpy of
 * the same bytes) and differing, SQL_C_WCHAR, and a 32-bit integer parsed
 * from text; and, beside the VARCHAR fetch, the same cells sent the other
 * way as SQL_C_CHAR text to a VARCHAR parameter.  Reported as cells per
 * second.
 */
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <zlDef.h>
#include <zlr.h>
#include <zlv.h>
#include <zlvConvert.h>

namespace
{

dtlCharacterSetID BenchClientCharset( void * aArgs )
{
    return ( (zlsStmt *)aArgs )->mDbc->mClientCharset;
}

dtlCharacterSetID BenchDbCharset( void * aArgs )
{
    return ( (zlsStmt *)aArgs )->mDbc->mDbCharset;
}

/* A statement with the connection parts the character conversions read. */
struct Fixture
{
    Fixture( dtlCharacterSetID aClient, dtlCharacterSetID aDb )
    {
        static bool sInitialized = ( dtlInitialize() == STL_SUCCESS );
        (void)sInitialized;
        mDbc = new zlcDbc();
        mStmt = new zlsStmt();
        mDbc->mClientFuncVector = gDtlNoNLSVector;
        mDbc->mDbFuncVector = gDtlNoNLSVector;
        mDbc->mClientFuncVector.mGetCharSetIDFunc = BenchClientCharset;
        mDbc->mDbFuncVector.mGetCharSetIDFunc = BenchDbCharset;
        mDbc->mClientCharset = aClient;
        mDbc->mDbCharset = aDb;
        mDbc->mConvertFuncVector.mConvertResultSetFunc =
            ( aClient == aDb ) ? zlvNonConvertResultSet : zlvConvertResultSet;
        mStmt->mDbc = mDbc;
        memset( &mArd, 0, sizeof( mArd ) );
    }

    ~Fixture()
    {
        delete mStmt;
        delete mDbc;
    }

    zlcDbc     * mDbc;
    zlsStmt    * mStmt;
    zldDescRec   mArd;
};

/* Cells of the given width, a mix of ASCII words and (in UTF-8) accented letters. */
std::vector<std::string> MakeCells( size_t aWidth, bool aAccents )
{
    std::vector<std::string> sCells;

    for( int i = 0; i < 64; i++ )
    {
        std::string sCell;
        while( sCell.size() + 2 <= aWidth )
        {
            if( aAccents && ( sCell.size() % 7 == 3 ) )
            {
                sCell += "\xC3\xA9";
            }
            else
            {
                sCell += (char)( 'a' + ( i + sCell.size() ) % 26 );
            }
        }
        sCell.resize( aWidth, ' ' );
        sCells.push_back( sCell );
    }
    return sCells;
}

void RunCells( benchmark::State & aState, zlvSqlToCFunc aFunc, dtlCharacterSetID aClient,
               dtlCharacterSetID aDb, bool aAccents, SQLLEN aBufferLength,
               dtlDataType aType = DTL_TYPE_CHAR )
{
    Fixture                   sFixture( aClient, aDb );
    std::vector<std::string>  sCells = MakeCells( (size_t)aState.range( 0 ), aAccents );
    std::vector<char>         sBuffer( (size_t)aBufferLength );
    stlErrorStack             sStack;
    SQLLEN                    sIndicator;
    SQLRETURN                 sReturn;
    size_t                    sNext = 0;

    sFixture.mArd.mOctetLength = aBufferLength;
    STL_INIT_ERROR_STACK( &sStack );

    for( auto _ : aState )
    {
        std::string & sCell = sCells[sNext++ % sCells.size()];
        dtlDataValue  sValue = { aType, (stlInt32)sCell.size(), (stlInt64)sCell.size(), sCell.data() };
        stlInt64      sOffset = 0;

        if( aFunc( sFixture.mStmt, NULL, &sValue, &sOffset, sBuffer.data(), &sIndicator, &sFixture.mArd, NULL,
                   &sReturn, &sStack ) != STL_SUCCESS )
        {
            aState.SkipWithError( "conversion failed" );
            break;
        }
        benchmark::DoNotOptimize( sBuffer.data() );
    }
    aState.SetItemsProcessed( aState.iterations() );
}

void BM_CharToCCharSameSets( benchmark::State & aState )
{
    RunCells( aState, zlvSqlCharToCChar, DTL_UTF8, DTL_UTF8, false, 4096 );
}
BENCHMARK( BM_CharToCCharSameSets )->Arg( 8 )->Arg( 32 )->Arg( 200 );

/* The floor: the bytes copied and terminated, nothing else. */
void BM_MemcpyOfTheSameCells( benchmark::State & aState )
{
    std::vector<std::string> sCells = MakeCells( (size_t)aState.range( 0 ), false );
    std::vector<char>        sBuffer( 4096 );
    size_t                   sNext = 0;

    for( auto _ : aState )
    {
        std::string & sCell = sCells[sNext++ % sCells.size()];
        memcpy( sBuffer.data(), sCell.data(), sCell.size() );
        sBuffer[sCell.size()] = '\0';
        benchmark::DoNotOptimize( sBuffer.data() );
    }
    aState.SetItemsProcessed( aState.iterations() );
}
BENCHMARK( BM_MemcpyOfTheSameCells )->Arg( 8 )->Arg( 32 )->Arg( 200 );

/* Same sets, a buffer shorter than the cell: the first piece, buffer length - 1 bytes of it. */
void BM_CharToCCharSameSetsCut( benchmark::State & aState )
{
    RunCells( aState, zlvSqlCharToCChar, DTL_UTF8, DTL_UTF8, true, 16 );
}
BENCHMARK( BM_CharToCCharSameSetsCut )->Arg( 32 )->Arg( 200 );

/* Database UTF-8, client ASCII: every cell goes through the converter. */
void BM_CharToCCharConverted( benchmark::State & aState )
{
    RunCells( aState, zlvSqlCharToCChar, DTL_SQL_ASCII, DTL_UTF8, true, 4096 );
}
BENCHMARK( BM_CharToCCharConverted )->Arg( 8 )->Arg( 32 )->Arg( 200 );

void BM_CharToCWchar( benchmark::State & aState )
{
    RunCells( aState, zlvSqlCharToCWchar, DTL_UTF8, DTL_UTF8, true, 4096 );
}
BENCHMARK( BM_CharToCWchar )->Arg( 8 )->Arg( 32 )->Arg( 200 );

/* A VARCHAR column fetched as SQL_C_CHAR: the pair BM_CCharToVarChar is measured against. */
void BM_VarCharToCChar( benchmark::State & aState )
{
    RunCells( aState, zlvSqlVarCharToCChar, DTL_UTF8, DTL_UTF8, false, 4096, DTL_TYPE_VARCHAR );
}
BENCHMARK( BM_VarCharToCChar )->Arg( 8 )->Arg( 32 )->Arg( 200 );

/* The same cells as SQL_C_CHAR parameter values of a VARCHAR(4096) parameter, the sets agreeing. */
void RunCCharToVarChar( benchmark::State & aState, bool aAccents )
{
    Fixture                  sFixture( DTL_UTF8, DTL_UTF8 );
    std::vector<std::string> sCells = MakeCells( (size_t)aState.range( 0 ), aAccents );
    std::vector<char>        sBuffer( 4096 );
    zldDescRec               sIpd;
    dtlDataValue             sValue;
    stlErrorStack            sStack;
    stlBool                  sWithInfo = STL_FALSE;
    SQLLEN                   sIndicator;
    size_t                   sNext = 0;

    memset( &sIpd, 0, sizeof( sIpd ) );
    sIpd.mConciseType = SQL_VARCHAR;
    sIpd.mLength = 4096;
    sIpd.mOctetLength = 4096;
    dtlInitDataValue( DTL_TYPE_VARCHAR, 4096, &sValue );
    sValue.mValue = sBuffer.data();
    STL_INIT_ERROR_STACK( &sStack );

    for( auto _ : aState )
    {
        std::string & sCell = sCells[sNext++ % sCells.size()];

        sIndicator = (SQLLEN)sCell.size();
        if( zlvCCharToSqlVarChar( sFixture.mStmt, sCell.data(), &sIndicator, &sFixture.mArd, &sIpd, &sValue,
                                  &sWithInfo, &sStack ) != STL_SUCCESS )
        {
            aState.SkipWithError( "conversion failed" );
            break;
        }
        benchmark::DoNotOptimize( sBuffer.data() );
    }
    aState.SetItemsProcessed( aState.iterations() );
}

void BM_CCharToVarChar( benchmark::State & aState )
{
    RunCCharToVarChar( aState, false );
}
BENCHMARK( BM_CCharToVarChar )->Arg( 8 )->Arg( 32 )->Arg( 200 );

/* Accented cells: every character is checked before the copy. */
void BM_CCharToVarCharAccents( benchmark::State & aState )
{
    RunCCharToVarChar( aState, true );
}
BENCHMARK( BM_CCharToVarCharAccents )->Arg( 8 )->Arg( 32 )->Arg( 200 );

void BM_CharToCSLong( benchmark::State & aState )
{
    Fixture       sFixture( DTL_UTF8, DTL_UTF8 );
    const char  * sTexts[] = { "0", "42", "-12345", "2147483647", "  77  ", "100000" };
    stlErrorStack sStack;
    stlInt32      sTarget;
    SQLLEN        sIndicator;
    SQLRETURN     sReturn;
    size_t        sNext = 0;

    STL_INIT_ERROR_STACK( &sStack );
    for( auto _ : aState )
    {
        const char * sText = sTexts[sNext++ % 6];
        dtlDataValue sValue = { DTL_TYPE_CHAR, (stlInt32)strlen( sText ), (stlInt64)strlen( sText ), (void *)sText };
        stlInt64     sOffset = 0;

        if( zlvSqlCharToCSLong( sFixture.mStmt, NULL, &sValue, &sOffset, &sTarget, &sIndicator, &sFixture.mArd,
                                NULL, &sReturn, &sStack ) != STL_SUCCESS )
        {
            aState.SkipWithError( "conversion failed" );
            break;
        }
        benchmark::DoNotOptimize( sTarget );
    }
    aState.SetItemsProcessed( aState.iterations() );
}
BENCHMARK( BM_CharToCSLong );


/*
 * A long value read with SQLGetData in pieces: a text of Hangul words
 * between blanks and commas with a Han word now and then (the UHC client
 * set holds them all), aState.range( 0 ) KiB of it in UTF-8, read to its
 * end in pieces of aState.range( 1 ) bytes.  A piece must cost what it
 * delivers: the bytes per second stay the same for a value four times as
 * long.
 */
std::string MakeKoreanText( size_t aBytes )
{
    std::string sText;
    size_t      sWord = 0;

    while( sText.size() < aBytes )
    {
        for( int i = 0; i < 4; i++ )
        {
            char32_t sSyllable = 0xAC00 + ( ( sWord * 131 + i * 17 ) % 11172 );
            sText += (char)( 0xE0 | ( sSyllable >> 12 ) );
            sText += (char)( 0x80 | ( ( sSyllable >> 6 ) & 0x3F ) );
            sText += (char)( 0x80 | ( sSyllable & 0x3F ) );
        }
        sText += ( sWord % 9 == 8 ) ? " \xE6\xBC\xA2\xE5\xAD\x97, " : " ";
        sWord++;
    }
    return sText;
}

void RunPieces( benchmark::State & aState, zlvSqlToCFunc aFunc, dtlCharacterSetID aClient )
{
#ifdef ZL_CVT_HOME
    setenv( "VELLUMBASE_HOME", ZL_CVT_HOME, 1 );
#endif
    Fixture           sFixture( aClient, DTL_UTF8 );
    std::string       sText = MakeKoreanText( (size_t)aState.range( 0 ) * 1024 );
    SQLLEN            sPiece = (SQLLEN)aState.range( 1 );
    std::vector<char> sBuffer( (size_t)sPiece );
    dtlDataValue      sValue = { DTL_TYPE_LONGVARCHAR, (stlInt32)sText.size(), (stlInt64)sText.size(),
                                 sText.data() };
    stlErrorStack     sStack;
    SQLLEN            sIndicator;
    SQLRETURN         sReturn;
    size_t            sPieces = 0;

    sFixture.mArd.mOctetLength = sPiece;
    STL_INIT_ERROR_STACK( &sStack );

    for( auto _ : aState )
    {
        zlrRestartGetData( sFixture.mStmt );
        do
        {
            if( aFunc( sFixture.mStmt, NULL, &sValue, &sFixture.mStmt->mGetDataOffset, sBuffer.data(), &sIndicator,
                       &sFixture.mArd, NULL, &sReturn, &sStack ) != STL_SUCCESS )
            {
                aState.SkipWithError( "conversion failed" );
                return;
            }
            STL_INIT_ERROR_STACK( &sStack );
            sPieces++;
            benchmark::DoNotOptimize( sBuffer.data() );
        } while( sReturn != SQL_NO_DATA );
    }
    aState.SetBytesProcessed( aState.iterations() * (int64_t)sText.size() );
    aState.counters["pieces"] = benchmark::Counter( (double)sPieces, benchmark::Counter::kAvgIterations );
}

#define ZL_PIECE_ARGS  ->Args( { 256, 1024 } )->Args( { 1024, 1024 } )->Args( { 256, 4096 } )->Args( { 1024, 4096 } )

/* Database UTF-8, client UHC: every piece converted. */
void BM_CharPiecesToUhc( benchmark::State & aState )
{
    RunPieces( aState, zlvSqlLongVarCharToCChar, DTL_UHC );
}
BENCHMARK( BM_CharPiecesToUhc ) ZL_PIECE_ARGS;

/* SQL_C_WCHAR: UTF-8 to UTF-16, every piece converted. */
void BM_CharPiecesToWchar( benchmark::State & aState )
{
    RunPieces( aState, zlvSqlLongVarCharToCWchar, DTL_UTF8 );
}
BENCHMARK( BM_CharPiecesToWchar ) ZL_PIECE_ARGS;

/* The sets agreeing: the pieces copied, the floor of the two above. */
void BM_CharPiecesSameSets( benchmark::State & aState )
{
    RunPieces( aState, zlvSqlLongVarCharToCChar, DTL_UTF8 );
}
BENCHMARK( BM_CharPiecesSameSets ) ZL_PIECE_ARGS;

} // namespace
