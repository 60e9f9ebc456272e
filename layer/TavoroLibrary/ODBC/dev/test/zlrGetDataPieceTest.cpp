/*
 * zlrGetDataPieceTest.cpp: character values read with SQLGetData in pieces
 * of every small buffer length, as SQL_C_CHAR and SQL_C_WCHAR, with the
 * client and database character sets the same and different, and bound
 * columns' first piece, against the test peer.  The pieces joined must be
 * the value's own text, which glibc's iconv works out from the test's
 * UTF-8 literals.
 */
#include <algorithm>
#include <bit>
#include <zlsPeerFixture.h>
#include <zlvTestSupport.h>
#include <zlDef.h>

using namespace zltest;

namespace
{

/* aText converted by glibc's iconv; a failure fails the test and gives "". */
std::string Iconv( const std::string & aText, const char * aTo, const char * aFrom )
{
    std::string sResult;

    if( veltest::Iconv( aTo, aFrom ).Convert( aText, &sResult ) == false )
    {
        ADD_FAILURE() << "iconv cannot convert " << aFrom << " to " << aTo;
        return "";
    }
    return sResult;
}

/* UTF-16 in the machine's byte order, as SQL_C_WCHAR holds it. */
std::string Utf16( const std::string & aUtf8 )
{
    return Iconv( aUtf8, ( std::endian::native == std::endian::little ) ? "UTF-16LE" : "UTF-16BE", "UTF-8" );
}

std::string Hex( const std::string & aBytes )
{
    return zlvtest::Hex( aBytes.data(), aBytes.size() );
}

/* The text columns of the result: VARCHAR, LONG VARCHAR and CHAR(12), which pads with blanks. */
constexpr int        COLUMNS = 3;
constexpr size_t     CHAR_COLUMN_SIZE = 12;
const char * const   gColumnTypes[COLUMNS] = { R"("type": "VARCHAR", "precision": 200)", R"("type": "LONG VARCHAR")",
                                               R"("type": "CHAR", "precision": 12)" };

/* Two rows of texts in UTF-8 (nullptr for NULL), in the sets both sides of one case can hold. */
using Rows = std::vector<std::vector<const char *>>;

/*
 * One pair of character sets: the database's (its id for the peer and its
 * name for iconv), the client's (its connection key and iconv name), the
 * conversion library it needs, and the rows.
 */
struct CharsetCase
{
    const char * mName;
    int          mDbCharset;
    const char * mDbIconv;
    const char * mClientKey;
    const char * mClientIconv;
    const char * mLibrary;
    Rows         mRows;
};

/* aText aCount times over. */
std::string Repeat( const char * aText, int aCount )
{
    std::string sText;

    for( int i = 0; i < aCount; i++ )
    {
        sText += aText;
    }
    return sText;
}

/* gtest names a case by its set pair. */
void PrintTo( const CharsetCase & aCase, std::ostream * aStream )
{
    *aStream << aCase.mName;
}

/* Texts every set can hold beside ones only Unicode can: Hangul, Han, accents, four-byte GB18030 codes (ß, emoji). */
const std::vector<CharsetCase> & CharsetCases()
{
    static const std::string sKorean = "ab" + Repeat( "\xED\x95\x9C", 30 ) + "x";
    static const std::vector<CharsetCase> sCases = {
        { "Utf8", 1, "UTF-8", "UTF8", "UTF-8", nullptr,
          { { "a\xF0\x9F\x98\x80" "b\xED\x95\x9C" "c", sKorean.c_str(), "\xF0\x9F\x98\x80\xC3\xA9" },
            { "\xE2\x82\xAC\xF0\x9F\x98\x80\xF0\x9F\x98\x80x", nullptr, "z" } } },
        { "UhcDatabase", 2, "CP949", "UTF8", "UTF-8", "libvellumbasecvtUHC_64.so",
          { { "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4" "ab\xED\x95\x9C\xEA\xB8\x80x", sKorean.c_str(),
              "a\xEA\xB0\x80" },
            { "\xE6\xBC\xA2\xE5\xAD\x97\xED\x95\x9C", nullptr, "\xED\x95\x9C" } } },
        { "UhcClient", 1, "UTF-8", "UHC", "CP949", "libvellumbasecvtUHC_64.so",
          { { "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4" "ab\xED\x95\x9C\xEA\xB8\x80x", sKorean.c_str(),
              "a\xEA\xB0\x80" },
            { "\xE6\xBC\xA2\xE5\xAD\x97\xED\x95\x9C", nullptr, "\xED\x95\x9C" } } },
        { "Gb18030Database", 3, "GB18030", "UTF8", "UTF-8", "libvellumbasecvtGB18030_64.so",
          { { "\xE4\xB8\xAD\xE6\x96\x87\xE2\x82\xAC" "x\xF0\x9F\x98\x80", "a\xC3\x9F\xC3\xA9\xE4\xB8\xAD" "b\xC3\x9F",
              "\xE6\x95\xB0\xF0\x9F\x98\x80\xE6\x8D\xAE" },
            { "\xC3\x9F\xF0\x9F\x98\x80\xF0\x9F\x98\x81", nullptr, "q" } } },
        { "Gb18030Client", 1, "UTF-8", "GB18030", "GB18030", "libvellumbasecvtGB18030_64.so",
          { { "\xE4\xB8\xAD\xE6\x96\x87\xE2\x82\xAC" "x\xF0\x9F\x98\x80", "a\xC3\x9F\xC3\xA9\xE4\xB8\xAD" "b\xC3\x9F",
              "\xE6\x95\xB0\xF0\x9F\x98\x80\xE6\x8D\xAE" },
            { "\xC3\x9F\xF0\x9F\x98\x80\xF0\x9F\x98\x81", nullptr, "q" } } },
    };
    return sCases;
}

/*
 * About 300 KB of text: Hangul and Han words between blanks, and, where
 * the client set holds them (all but UHC), accented letters, a four-byte
 * GB18030 letter (\u00DF) and emoji; the same for every run.
 */
std::string LongText( bool aWide )
{
    static const char * const sWords[] = { "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4", "\xE6\xBC\xA2\xE5\xAD\x97",
                                           "ab", "\xEA\xB0\x80\xEB\x82\x98\xEB\x8B\xA4\xEB\x9D\xBC",
                                           "\xE4\xB8\xAD\xE6\x96\x87", "\xC3\xA9t\xC3\xA9",
                                           "\xF0\x9F\x98\x80\xF0\x9F\x98\x81", "\xC3\x9F" };
    std::string   sText;
    unsigned int  sSeed = 7;

    while( sText.size() < 300000 )
    {
        sSeed = sSeed * 1103515245u + 12345u;
        size_t sWord = ( sSeed >> 16 ) % ( aWide ? 8 : 5 );
        sText += sWords[sWord];
        sText += ( ( sSeed >> 8 ) % 11 == 0 ) ? ", " : " ";
    }
    return sText;
}

/* A text of the CHAR column as the server holds it: blanks up to its size in characters. */
std::string Padded( const char * aText, int aColumn )
{
    std::string sText( aText );
    size_t      sCharacters = 0;

    if( aColumn != COLUMNS - 1 )
    {
        return sText;
    }
    for( unsigned char sByte : sText )
    {
        sCharacters += ( ( sByte & 0xC0 ) != 0x80 ) ? 1 : 0;
    }
    return sText + std::string( CHAR_COLUMN_SIZE - std::min( sCharacters, CHAR_COLUMN_SIZE ), ' ' );
}

/* Buffer lengths of the sweep: every one up to 12 and a few larger. */
const SQLLEN gBufferLengths[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 33, 255 };

class PieceTest : public StmtPeerTest, public ::testing::WithParamInterface<CharsetCase>
{
protected:
    void SetUp() override
    {
        if( ( GetParam().mLibrary != nullptr ) && ( UseConversionLibraries( GetParam().mLibrary ) == false ) )
        {
            GTEST_SKIP() << "the conversion libraries are not built";
        }
        StmtPeerTest::SetUp();
    }

    std::vector<std::string> PeerArgs() override
    {
        return { "--db-charset", std::to_string( GetParam().mDbCharset ) };
    }

    std::string ConnectExtra() override
    {
        return std::string( "CHARSET=" ) + GetParam().mClientKey + ";";
    }

    /* The rows as the peer sends them: UTF-8 texts as they are, other sets' bytes raw. */
    std::string Rules() override
    {
        std::string sColumns;
        std::string sRows;

        for( int i = 0; i < COLUMNS; i++ )
        {
            sColumns += std::string( ( i == 0 ) ? "" : ", " ) + "{\"name\": \"C" + std::to_string( i + 1 ) + "\", " +
                        gColumnTypes[i] + "}";
        }
        for( const std::vector<const char *> & sRow : GetParam().mRows )
        {
            sRows += sRows.empty() ? "[" : ", [";
            for( int i = 0; i < COLUMNS; i++ )
            {
                sRows += ( i == 0 ) ? "" : ", ";
                if( sRow[i] == nullptr )
                {
                    sRows += "null";
                }
                else if( GetParam().mDbCharset == 1 )
                {
                    sRows += std::string( "\"" ) + sRow[i] + "\"";
                }
                else
                {
                    sRows += "{\"raw\": \"" + Hex( Iconv( Padded( sRow[i], i ), GetParam().mDbIconv, "UTF-8" ) ) +
                             "\"}";
                }
            }
            sRows += "]";
        }
        std::string sLong = LongText( WholeRepertoire() );
        std::string sLongCell = ( GetParam().mDbCharset == 1 )
                                    ? "\"" + sLong + "\""
                                    : "{\"raw\": \"" + Hex( Iconv( sLong, GetParam().mDbIconv, "UTF-8" ) ) + "\"}";
        return R"({"statements": [{"match": "SELECT PIECES", "columns": [)" + sColumns + "], \"rows\": [" + sRows +
               R"(]}, {"match": "SELECT LONG PIECES", "columns": [{"name": "L", "type": "LONG VARCHAR"}], "rows": [[)" +
               sLongCell +
               R"(]]}, {"match": "SELECT DAMAGED PIECES", "columns": [{"name": "L", "type": "LONG VARCHAR"}], "rows": [[)" +
               "{\"raw\": \"" + Hex( DamagedText() ) + "\"}]]}]}";
    }

    /* The long text in the database's set with a byte no set takes (0xFF) between words now and then. */
    std::string DamagedText()
    {
        std::string sText = Iconv( LongText( WholeRepertoire() ), GetParam().mDbIconv, "UTF-8" );
        std::string sDamaged;
        size_t      sBlanks = 0;

        for( char sByte : sText )
        {
            sDamaged += sByte;
            if( ( sByte == ' ' ) && ( ++sBlanks % 97 == 0 ) )
            {
                sDamaged += '\xFF';
            }
        }
        return sDamaged;
    }

    /* Whether both sets hold every character of the long text (UHC holds no emoji). */
    bool WholeRepertoire()
    {
        return ( GetParam().mLibrary == nullptr ) || ( std::string( GetParam().mLibrary ).find( "UHC" ) == std::string::npos );
    }

    /* The text of a cell as the application must get it: client-set bytes, or UTF-16. */
    std::string Expected( size_t aRow, int aColumn, SQLSMALLINT aCType )
    {
        std::string sText = Padded( GetParam().mRows[aRow][aColumn], aColumn );

        return ( aCType == SQL_C_WCHAR ) ? Utf16( sText ) : Iconv( sText, GetParam().mClientIconv, "UTF-8" );
    }

    void ExecuteAndFetch( SQLRETURN aFetch = SQL_SUCCESS )
    {
        ASSERT_EQ( ExecDirect( "SELECT PIECES" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        ASSERT_EQ( SQLFetch( mStmt ), aFetch ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
    }

    /* Reading another column (or finding it read to its end) makes the next read of aColumn start afresh. */
    void Restart( SQLUSMALLINT aColumn )
    {
        SQLLEN    sLength = 0;
        char      sByte = 0;
        SQLRETURN sReturn = SQLGetData( mStmt, (SQLUSMALLINT)( aColumn % COLUMNS + 1 ), SQL_C_CHAR, &sByte, 1,
                                        &sLength );

        EXPECT_TRUE( SQL_SUCCEEDED( sReturn ) || ( sReturn == SQL_NO_DATA ) ) << sReturn;
    }

    /*
     * One SQLGetData of aBufferLength bytes at aPosition (bytes) of the
     * expected text: capacity - 1 characters' bytes (or code units) of it
     * and a zero byte (or unit), nothing written past them, StrLen_or_Ind
     * what was left, 01004 while it does not fit.  Returns the bytes read.
     */
    size_t ReadPiece( SQLUSMALLINT aColumn, SQLSMALLINT aCType, SQLLEN aBufferLength, const std::string & aText,
                      size_t aPosition )
    {
        size_t            sUnit = ( aCType == SQL_C_WCHAR ) ? 2 : 1;
        size_t            sCapacity = (size_t)aBufferLength / sUnit;
        size_t            sLeft = aText.size() - aPosition;
        size_t            sRead = ( sCapacity == 0 ) ? 0 : std::min( sLeft, ( sCapacity - 1 ) * sUnit );
        std::vector<char> sBuffer( aBufferLength + 8, 'Z' );
        SQLLEN            sLength = -999;
        SQLRETURN         sReturn;

        SCOPED_TRACE( ::testing::Message() << "piece of " << aBufferLength << " bytes at " << aPosition );
        sReturn = SQLGetData( mStmt, aColumn, aCType, sBuffer.data(), aBufferLength, &sLength );
        EXPECT_EQ( sReturn, ( sLeft >= sCapacity * sUnit ) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS )
            << FirstMessage( SQL_HANDLE_STMT, mStmt );
        if( sReturn == SQL_SUCCESS_WITH_INFO )
        {
            EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), "01004" );
        }
        EXPECT_EQ( sLength, (SQLLEN)sLeft );
        EXPECT_EQ( Hex( std::string( sBuffer.data(), sRead ) ), Hex( aText.substr( aPosition, sRead ) ) );
        size_t sUntouched = sRead;
        if( sCapacity > 0 )
        {
            EXPECT_EQ( std::string( sBuffer.data() + sRead, sUnit ), std::string( sUnit, '\0' ) );
            sUntouched += sUnit;
        }
        EXPECT_EQ( std::string( sBuffer.data() + sUntouched, sBuffer.size() - sUntouched ),
                   std::string( sBuffer.size() - sUntouched, 'Z' ) );
        return sRead;
    }

    /*
     * aColumn read to its end: a first piece of aLead characters' bytes
     * (or units), then pieces of aBufferLength, each followed by a call
     * with room for the terminator alone, which moves nothing.  A buffer
     * that holds only the terminator is tried once and the rest read in
     * pieces of 7.
     */
    void ReadAll( SQLUSMALLINT aColumn, SQLSMALLINT aCType, const std::string & aText, size_t aLead,
                  SQLLEN aBufferLength )
    {
        SQLLEN sUnit = ( aCType == SQL_C_WCHAR ) ? 2 : 1;
        SQLLEN sTiny = ( aCType == SQL_C_WCHAR ) ? 3 : 1;
        SQLLEN sLength = 0;
        char   sBuffer[8];
        size_t sPosition = 0;

        SCOPED_TRACE( ::testing::Message() << "lead " << aLead << ", buffer " << aBufferLength );
        Restart( aColumn );
        if( aLead > 0 )
        {
            sPosition += ReadPiece( aColumn, aCType, (SQLLEN)( aLead + 1 ) * sUnit, aText, sPosition );
        }
        if( aBufferLength / sUnit <= 1 )
        {
            if( sPosition < aText.size() )
            {
                ReadPiece( aColumn, aCType, aBufferLength, aText, sPosition );
            }
            aBufferLength = 7 * sUnit;
        }
        /* every piece takes at least one character's byte or unit, so this ends */
        while( sPosition < aText.size() )
        {
            sPosition += ReadPiece( aColumn, aCType, aBufferLength, aText, sPosition );
            if( sPosition < aText.size() )
            {
                ReadPiece( aColumn, aCType, sTiny, aText, sPosition );
            }
        }
        EXPECT_EQ( SQLGetData( mStmt, aColumn, aCType, sBuffer, sizeof( sBuffer ), &sLength ), SQL_NO_DATA );
    }

    /* Every lead up to six characters (or units) with every buffer length of the sweep. */
    void Sweep( SQLSMALLINT aCType )
    {
        for( size_t sRow = 0; sRow < GetParam().mRows.size(); sRow++ )
        {
            if( sRow > 0 )
            {
                ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
            }
            for( int i = 0; i < COLUMNS; i++ )
            {
                SCOPED_TRACE( ::testing::Message() << "row " << sRow + 1 << ", column " << i + 1 );
                if( GetParam().mRows[sRow][i] == nullptr )
                {
                    ExpectNull( (SQLUSMALLINT)( i + 1 ), aCType );
                    continue;
                }
                std::string sText = Expected( sRow, i, aCType );
                size_t      sUnit = ( aCType == SQL_C_WCHAR ) ? 2 : 1;
                for( size_t sLead = 0; sLead <= std::min( (size_t)6, sText.size() / sUnit ); sLead++ )
                {
                    for( SQLLEN sBufferLength : gBufferLengths )
                    {
                        ReadAll( (SQLUSMALLINT)( i + 1 ), aCType, sText, sLead, sBufferLength );
                    }
                }
            }
        }
    }

    void ExpectNull( SQLUSMALLINT aColumn, SQLSMALLINT aCType )
    {
        char   sBuffer[8];
        SQLLEN sLength = 0;

        Restart( aColumn );
        EXPECT_EQ( SQLGetData( mStmt, aColumn, aCType, sBuffer, sizeof( sBuffer ), &sLength ), SQL_SUCCESS );
        EXPECT_EQ( sLength, SQL_NULL_DATA );
        EXPECT_EQ( SQLGetData( mStmt, aColumn, aCType, sBuffer, sizeof( sBuffer ), &sLength ), SQL_NO_DATA );
    }

    /* The first piece of aColumn with aBufferLength bytes, which ends inside a character when the text allows. */
    size_t SplitFirstCharacter( SQLUSMALLINT aColumn, SQLSMALLINT aCType, const std::string & aText )
    {
        SQLLEN sBufferLength = ( aCType == SQL_C_WCHAR ) ? 4 : 2;

        Restart( aColumn );
        return ReadPiece( aColumn, aCType, sBufferLength, aText, 0 );
    }
};

TEST_P( PieceTest, CharPiecesOfEveryLengthJoinToTheClientText )
{
    ExecuteAndFetch();
    Sweep( SQL_C_CHAR );
}

TEST_P( PieceTest, WcharPiecesOfEveryLengthJoinToTheUtf16Text )
{
    ExecuteAndFetch();
    Sweep( SQL_C_WCHAR );
}

/* A character split by one piece is owed only to the next piece of the same value. */
TEST_P( PieceTest, SplitCharacterDoesNotLeakIntoAnotherValue )
{
    for( SQLSMALLINT sCType : { SQL_C_CHAR, SQL_C_WCHAR } )
    {
        SCOPED_TRACE( sCType );
        std::string sFirst = Expected( 0, 0, sCType );
        std::string sOther = Expected( 0, 1, sCType );

        /* another column, then the first again: each from its start */
        ExecuteAndFetch();
        SplitFirstCharacter( 1, sCType, sFirst );
        ReadAll( 2, sCType, sOther, 0, 1000 );
        ReadAll( 1, sCType, sFirst, 0, 5 );

        /* the next row */
        SplitFirstCharacter( 1, sCType, sFirst );
        ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS );
        ReadAll( 1, sCType, Expected( 1, 0, sCType ), 0, 1000 );

        /* the cursor closed and the statement run again */
        SplitFirstCharacter( 1, sCType, Expected( 1, 0, sCType ) );
        ASSERT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );
        ExecuteAndFetch();
        ReadPiece( 1, sCType, 1000, sFirst, 0 );
        ASSERT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );
    }
}

/*
 * A bound column gets the first piece: buffer length - 1 bytes (or
 * capacity - 1 units) and the terminator, the whole length, 01004 when cut;
 * as SQLGetData's first piece gives it.
 */
TEST_P( PieceTest, BoundColumnHoldsTheFirstPieceAsGetDataDoes )
{
    for( SQLSMALLINT sCType : { SQL_C_CHAR, SQL_C_WCHAR } )
    {
        for( SQLLEN sBufferLength : gBufferLengths )
        {
            SCOPED_TRACE( ::testing::Message() << sCType << " in " << sBufferLength << " bytes" );
            std::string       sText = Expected( 0, 0, sCType );
            std::vector<char> sBound( sBufferLength + 8, 'Z' );
            std::vector<char> sPiece( sBufferLength + 8, 'Z' );
            SQLLEN            sBoundLength = -999;
            SQLLEN            sPieceLength = -999;
            SQLRETURN         sReturn;

            ASSERT_EQ( ExecDirect( "SELECT PIECES" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
            ASSERT_EQ( SQLBindCol( mStmt, 1, sCType, sBound.data(), sBufferLength, &sBoundLength ), SQL_SUCCESS );
            sReturn = SQLFetch( mStmt );
            /* cut when the text needs the whole capacity: bytes, or code units of two bytes */
            SQLLEN sCapacityBytes = ( sCType == SQL_C_WCHAR ) ? sBufferLength / 2 * 2 : sBufferLength;
            EXPECT_EQ( sReturn, ( (SQLLEN)sText.size() >= sCapacityBytes ) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS );
            std::string sBoundState = FirstSqlState( SQL_HANDLE_STMT, mStmt );
            ASSERT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );
            ASSERT_EQ( SQLFreeStmt( mStmt, SQL_UNBIND ), SQL_SUCCESS );

            ExecuteAndFetch();
            EXPECT_EQ( SQLGetData( mStmt, 1, sCType, sPiece.data(), sBufferLength, &sPieceLength ), sReturn );
            EXPECT_EQ( FirstSqlState( SQL_HANDLE_STMT, mStmt ), sBoundState );
            EXPECT_EQ( Hex( std::string( sBound.data(), sBound.size() ) ),
                       Hex( std::string( sPiece.data(), sPiece.size() ) ) );
            EXPECT_EQ( sBoundLength, (SQLLEN)sText.size() );
            EXPECT_EQ( sPieceLength, (SQLLEN)sText.size() );
            Restart( 1 );
            ReadPiece( 1, sCType, sBufferLength, sText, 0 );
            ASSERT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );
        }
    }
}

/*
 * A long converted value read to its end in pieces of mixed lengths, as
 * SQL_C_CHAR and as SQL_C_WCHAR: every piece is the next stretch of the
 * text iconv makes, every StrLen_or_Ind the length left of it; the read
 * must cost what the pieces deliver, which the benchmark shows, and stay
 * exactly what it was.
 */
TEST_P( PieceTest, LongValueInPiecesOfMixedLengthsJoinsToTheText )
{
    const SQLLEN sLengths[] = { 4096, 1, 1000, 2, 3, 4097, 65536, 5, 255, 1024, 7, 40000, 8, 4095, 13 };

    for( SQLSMALLINT sCType : { SQL_C_CHAR, SQL_C_WCHAR } )
    {
        SCOPED_TRACE( sCType );
        std::string sUtf8 = LongText( WholeRepertoire() );
        std::string sText = ( sCType == SQL_C_WCHAR ) ? Utf16( sUtf8 )
                                                      : Iconv( sUtf8, GetParam().mClientIconv, "UTF-8" );
        size_t      sPosition = 0;
        size_t      sPieces = 0;
        char        sBuffer[8];
        SQLLEN      sLength = 0;

        ASSERT_EQ( ExecDirect( "SELECT LONG PIECES" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        while( ( sPosition < sText.size() ) && !HasFailure() )
        {
            sPosition += ReadPiece( 1, sCType, sLengths[sPieces++ % STL_ARRAY_SIZE( sLengths )], sText, sPosition );
        }
        EXPECT_EQ( SQLGetData( mStmt, 1, sCType, sBuffer, sizeof( sBuffer ), &sLength ), SQL_NO_DATA );
        ASSERT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );
    }
}

/*
 * A damaged value (bytes its set does not take) read in pieces gives what
 * one read of it whole gives: the same bytes joined, or the same error.
 */
TEST_P( PieceTest, DamagedValueInPiecesReadsAsItDoesWhole )
{
    const SQLLEN sLengths[] = { 4096, 1, 1000, 2, 3, 4097, 65536, 5, 255, 1024, 7, 40000, 8, 4095, 13 };

    for( SQLSMALLINT sCType : { SQL_C_CHAR, SQL_C_WCHAR } )
    {
        SCOPED_TRACE( sCType );
        std::vector<char> sWhole( 4 * 1024 * 1024 );
        SQLLEN            sWholeLength = 0;
        SQLRETURN         sWholeReturn;
        std::string       sWholeState;
        std::string       sJoined;
        SQLRETURN         sReturn = SQL_SUCCESS_WITH_INFO;
        std::string       sState;
        size_t            sUnit = ( sCType == SQL_C_WCHAR ) ? 2 : 1;

        ASSERT_EQ( ExecDirect( "SELECT DAMAGED PIECES" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        sWholeReturn = SQLGetData( mStmt, 1, sCType, sWhole.data(), (SQLLEN)sWhole.size(), &sWholeLength );
        sWholeState = FirstSqlState( SQL_HANDLE_STMT, mStmt );
        ASSERT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );

        ASSERT_EQ( ExecDirect( "SELECT DAMAGED PIECES" ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        ASSERT_EQ( SQLFetch( mStmt ), SQL_SUCCESS ) << FirstMessage( SQL_HANDLE_STMT, mStmt );
        for( size_t sPiece = 0; ( sReturn == SQL_SUCCESS_WITH_INFO ) && ( sPiece < 100000 ); sPiece++ )
        {
            SQLLEN            sBufferLength = sLengths[sPiece % STL_ARRAY_SIZE( sLengths )];
            std::vector<char> sBuffer( sBufferLength );
            SQLLEN            sLength = 0;

            sReturn = SQLGetData( mStmt, 1, sCType, sBuffer.data(), sBufferLength, &sLength );
            sState = FirstSqlState( SQL_HANDLE_STMT, mStmt );
            if( SQL_SUCCEEDED( sReturn ) )
            {
                size_t sRoom = ( (size_t)sBufferLength / sUnit - 1 ) * sUnit;
                sJoined.append( sBuffer.data(), ( sLength == SQL_NO_TOTAL ) ? sRoom
                                                                          : std::min( sRoom, (size_t)sLength ) );
            }
            if( ( sReturn == SQL_SUCCESS_WITH_INFO ) && ( sState != "01004" ) )
            {
                break;
            }
        }
        if( SQL_SUCCEEDED( sWholeReturn ) )
        {
            EXPECT_EQ( sReturn, SQL_SUCCESS ) << sState;
            EXPECT_EQ( sJoined.size(), (size_t)sWholeLength );
            EXPECT_TRUE( sJoined == std::string( sWhole.data(), (size_t)sWholeLength ) );
        }
        else
        {
            /* the first piece measures the whole rest, as one read does: it meets the damage */
            EXPECT_EQ( sReturn, sWholeReturn );
            EXPECT_EQ( sState, sWholeState );
            EXPECT_EQ( sJoined.size(), 0u );
        }
        ASSERT_EQ( SQLCloseCursor( mStmt ), SQL_SUCCESS );
    }
}

INSTANTIATE_TEST_SUITE_P( Charsets, PieceTest, ::testing::ValuesIn( CharsetCases() ),
                          []( const ::testing::TestParamInfo<CharsetCase> & aInfo ) { return aInfo.param.mName; } );

} // namespace
