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

} // namespace
