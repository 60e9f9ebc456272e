/*
 * zlrLongValuePeerTest.cpp: long values whose announced length is not what
 * the server sends, against the test peer.  The length buys no memory the
 * bytes do not bring; a length no long value has, or a negative one, drops
 * the link before anything is taken.  Either way the call reports 08S01,
 * and the statement is freed cleanly afterwards.
 */
#include <cstring>
#include <string>
#include <zlsPeerFixture.h>
#include <zlDef.h>

using namespace zltest;

namespace
{

enum class LongEntry
{
    FETCH,      /* a bound column, the value in a later block of rows */
    GET_DATA,   /* the same column read with SQLGetData */
    OUTPUT      /* an output parameter */
};

struct LongLengthCase
{
    const char * mName;
    LongEntry    mEntry;
    long long    mAnnounced;
};

const LongLengthCase gLongLengthCases[] = {
    { "FetchAnnounces100MBAndSendsTen", LongEntry::FETCH, 104857600 },
    { "GetDataAnnounces100MBAndSendsTen", LongEntry::GET_DATA, 104857600 },
    { "OutputAnnounces100MBAndSendsTen", LongEntry::OUTPUT, 104857600 },
    { "FetchAnnounces2GB", LongEntry::FETCH, 2147483647 },
    { "OutputAnnouncesOnePastTheLongRange", LongEntry::OUTPUT, 104857601 },
    { "FetchAnnouncesANegativeLength", LongEntry::FETCH, -1 },
    { "OutputAnnouncesANegativeLength", LongEntry::OUTPUT, -2147483648LL },
};

/* Most the statement's long-value memory may hold after ten bytes of a value have come. */
const stlUInt64 gMostLongValueMemory = 4 * 1024 * 1024;

class LongLengthPeerTest : public StmtPeerTest, public ::testing::WithParamInterface<LongLengthCase>
{
protected:
    std::vector<std::string> PeerArgs() override
    {
        return { "--fault", "announce-length=" + std::to_string( GetParam().mAnnounced ) };
    }

    /* one row per fetch: the first row's NULL comes with the execution, the long value with the next fetch */
    std::string ConnectExtra() override { return "PREFETCH_ROWS=1;"; }

    std::string Rules() override
    {
        return R"json({"statements": [
            {"match": "SELECT V FROM LONGS",
             "columns": [{"name": "V", "type": "LONG VARCHAR"}],
             "rows": [[null], ["ten bytes!"]]},
            {"match": "CALL P_LONG(?)", "params": [{"io": 4}], "row_count": -1,
             "out": ["ten bytes!"], "out_types": ["LONG VARCHAR"]}]})json";
    }
};

TEST_P( LongLengthPeerTest, TheLengthBuysNoMemoryAndTheLinkIsDropped )
{
    const LongLengthCase & sCase = GetParam();
    char                   sBuffer[64];
    SQLLEN                 sIndicator = 12345;
    SQLRETURN              sReturn;

    std::memset( sBuffer, 0x55, sizeof( sBuffer ) );
    if( sCase.mEntry == LongEntry::OUTPUT )
    {
        ASSERT_EQ( SQLBindParameter( mStmt, 1, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_LONGVARCHAR, 0, 0, sBuffer,
                                     sizeof( sBuffer ), &sIndicator ), SQL_SUCCESS );
        sReturn = ExecDirect( "CALL P_LONG(?)" );
    }
    else
    {
        if( sCase.mEntry == LongEntry::FETCH )
        {
            ASSERT_EQ( SQLBindCol( mStmt, 1, SQL_C_CHAR, sBuffer, sizeof( sBuffer ), &sIndicator ), SQL_SUCCESS );
        }
        ASSERT_EQ( ExecDirect( "SELECT V FROM LONGS" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        sReturn = SQLFetch( mStmt );
        if( ( sCase.mEntry == LongEntry::GET_DATA ) && ( sReturn == SQL_SUCCESS ) )
        {
            sReturn = SQLGetData( mStmt, 1, SQL_C_CHAR, sBuffer, sizeof( sBuffer ), &sIndicator );
        }
    }

    EXPECT_EQ( sReturn, SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "08S01" ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    EXPECT_EQ( sBuffer[0], 0x55 );
    EXPECT_LE( ( (zlsStmt *)mStmt )->mDynamicMem.mTotalSize, gMostLongValueMemory );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, mStmt ), SQL_SUCCESS );
    mStmt = SQL_NULL_HSTMT;
}

INSTANTIATE_TEST_SUITE_P( Lengths, LongLengthPeerTest, ::testing::ValuesIn( gLongLengthCases ),
                          []( const ::testing::TestParamInfo<LongLengthCase> & aInfo )
                          { return std::string( aInfo.param.mName ); } );

}  // namespace
