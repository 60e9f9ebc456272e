/*
 * zlcAttrTest.cpp: connection attributes, the session callback vectors
 * and the choice of the text-conversion slots.
 */
#include <cstring>
#include <zlTestSupport.h>
#include <zlc.h>
#include <zlv.h>

using namespace zltest;

namespace
{

using ConnectAttrTest = EnvFixture;

// Checks how connection attributes are stored, read back and refused, and which callbacks and
// conversion slots a connection ends up with. The tests call the ODBC entry points and need no
// server; where one needs an open connection, MarkConnected sets the driver's fields by hand and
// MarkDisconnected takes the link down again before the handle is freed. Dbc reaches the
// connection object behind a handle, both to look at what the entry points do not show and to
// force a state. The last test builds its own handles, because it calls the memory callbacks with
// a statement.
zlcDbc * Dbc( SQLHDBC aDbc )
{
    return (zlcDbc *)aDbc;
}

TEST_F( ConnectAttrTest, NewConnectionReportsItsDefaults )
{
    // Starts at a value none of the attributes below should have, so a call that succeeds without
    // writing is noticed.
    SQLUINTEGER sValue = 99;
    SQLCHAR     sText[64];
    SQLINTEGER  sLength = 0;

    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_AUTOCOMMIT, &sValue, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sValue, SQL_AUTOCOMMIT_ON );
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_LOGIN_TIMEOUT, &sValue, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sValue, 0u );
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_ACCESS_MODE, &sValue, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sValue, (SQLUINTEGER)SQL_MODE_READ_WRITE );
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_CHARACTER_SET, sText, 64, &sLength ), SQL_SUCCESS );
    // This is the set the test environment puts in VELLUMBASE_NLS_CHARACTERSET, not the locale's.
    EXPECT_STREQ( (char *)sText, "UTF8" );
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_DATE_FORMAT, sText, 64, &sLength ), SQL_SUCCESS );
    EXPECT_STREQ( (char *)sText, "SYYYY-MM-DD HH24:MI:SS" );
    // The length leaves out the terminator: 11 characters for the date part, one blank and 10 for
    // the time make 22.
    EXPECT_EQ( sLength, 22 );
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_TIMESTAMP_WITH_TIMEZONE_FORMAT, sText, 64, &sLength ),
               SQL_SUCCESS );
    EXPECT_STREQ( (char *)sText, "SYYYY-MM-DD HH24:MI:SS.FF6 TZH:TZM" );
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_LOCATION_STRING, sText, 64, &sLength ), SQL_SUCCESS );
    EXPECT_STREQ( (char *)sText, "" );

    /* the isolation level needs an open connection */
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_TXN_ISOLATION, &sValue, 0, NULL ), SQL_ERROR );
    // The defaults above could be read unconnected; the isolation level is refused with 08003
    // until MarkConnected below.
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "08003" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DBC, mDbc ),
               "Connection not open : An Attribute value that required an open connection was specified." );

    MarkConnected( mDbc, DTL_UTF8 );
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_TXN_ISOLATION, &sValue, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sValue, (SQLUINTEGER)SQL_TXN_READ_COMMITTED );
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_CONNECTION_DEAD, &sValue, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sValue, (SQLUINTEGER)SQL_CD_FALSE );
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_DATABASE_CHARACTER_SET, sText, 64, NULL ), SQL_SUCCESS );
    EXPECT_STREQ( (char *)sText, "UTF8" );

    /* on a broken link the session check answers first */
    Dbc( mDbc )->mBroken = STL_TRUE;
    // The caller sees an error with 08S01 here and not a successful read of SQL_CD_TRUE.
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_CONNECTION_DEAD, &sValue, 0, NULL ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "08S01" );
    // EnvFixture's teardown frees the handle without disconnecting, and ODBC refuses to free a
    // connection that is still open.
    MarkDisconnected( mDbc );
}

TEST_F( ConnectAttrTest, TextReadIntoAShortBufferIsCutAndWarned )
{
    SQLCHAR    sText[10];
    SQLINTEGER sLength = 0;

    // Ten bytes hold nine characters and the terminator, which gives "SYYYY-MM-". The length
    // reported stays 22, so a caller can size a second read from it.
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_DATE_FORMAT, sText, 10, &sLength ), SQL_SUCCESS_WITH_INFO );
    EXPECT_STREQ( (char *)sText, "SYYYY-MM-" );
    EXPECT_EQ( sLength, 22 );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "01004" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DBC, mDbc ),
               "String data, right truncated : The data returned in *ValuePtr was truncated to be BufferLength "
               "minus the length of a null-termination character. The length of the untruncated string value is "
               "returned in *StringLengthPtr." );

    // A negative buffer length is an error, not a truncation.
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_DATE_FORMAT, sText, -1, &sLength ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "HY090" );
}

TEST_F( ConnectAttrTest, SwitchesAcceptOnlyTheirValuesAndSendNothing )
{
    struct Case { SQLINTEGER mAttribute; SQLULEN mValue; SQLRETURN mReturn; };
    // Order matters within the table: each refused value follows an accepted one for the same
    // attribute, so the stored value can be checked afterwards.
    const Case sCases[] = {
        { SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF, SQL_SUCCESS }, { SQL_ATTR_AUTOCOMMIT, 2, SQL_ERROR },
        { SQL_ATTR_ACCESS_MODE, SQL_MODE_READ_ONLY, SQL_SUCCESS }, { SQL_ATTR_ACCESS_MODE, 2, SQL_ERROR },
        { SQL_ATTR_LOGIN_TIMEOUT, 7, SQL_SUCCESS },
    };

    for( const Case & sCase : sCases )
    {
        SQLUINTEGER sValue = 99;

        SCOPED_TRACE( ::testing::Message() << sCase.mAttribute << "=" << sCase.mValue );
        // Integer attributes travel in the pointer argument itself, so the value is cast and not
        // passed by address.
        EXPECT_EQ( SQLSetConnectAttr( mDbc, sCase.mAttribute, (SQLPOINTER)sCase.mValue, 0 ), sCase.mReturn );
        if( sCase.mReturn == SQL_SUCCESS )
        {
            EXPECT_EQ( SQLGetConnectAttr( mDbc, sCase.mAttribute, &sValue, 0, NULL ), SQL_SUCCESS );
            EXPECT_EQ( sValue, sCase.mValue );
        }
        else
        {
            // HY024 says that the value is wrong; the attribute itself is known.
            EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "HY024" );
        }
    }
    // Set in seconds and kept in millionths: 7 becomes 7000000.
    EXPECT_EQ( Dbc( mDbc )->mLoginTimeout, 7000000 );

    /* the metadata switch is set unconnected and read only once connected */
    EXPECT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_METADATA_ID, (SQLPOINTER)5, 0 ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "HY024" );
    EXPECT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_METADATA_ID, (SQLPOINTER)SQL_TRUE, 0 ), SQL_SUCCESS );
    SQLUINTEGER sMetadata = 0;
    // Setting worked without a connection, but reading does not: 08003 until the connection is
    // marked as connected.
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_METADATA_ID, &sMetadata, 0, NULL ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "08003" );
    MarkConnected( mDbc, DTL_UTF8 );
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_METADATA_ID, &sMetadata, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sMetadata, (SQLUINTEGER)SQL_TRUE );
    MarkDisconnected( mDbc );
    // The refused value 2 did not disturb the read-only mode set before it, and the mode outlives
    // the disconnect.
    EXPECT_EQ( Dbc( mDbc )->mAccessMode, ZLC_ACCESS_MODE_READ_ONLY );
}

TEST_F( ConnectAttrTest, AttributeClassesAndTheirTexts )
{
    // mSet chooses the direction: true sets the attribute on an unconnected handle, false reads it
    // on a connected one. The text is compared because attributes of different classes can share a
    // SQLSTATE.
    struct Case { SQLINTEGER mAttribute; bool mSet; const char * mMessage; };
    const Case sCases[] = {
        { SQL_ATTR_ASYNC_ENABLE, true, "Optional feature not implemented : The value specified for the argument "
          "Attribute was a valid ODBC connection or statement attribute for the version of ODBC supported by the "
          "driver but was not supported by the driver." },
        { SQL_ATTR_PACKET_SIZE, false, "Optional feature not implemented : The value specified for the argument "
          "Attribute was a valid ODBC connection or statement attribute for the version of ODBC supported by the "
          "driver but was not supported by the driver." },
        { SQL_ATTR_CONNECTION_DEAD, true, "Invalid attribute/option identifier : The value specified for the "
          "argument Attribute was a read-only attribute." },
        { SQL_ATTR_LOCATION_STRING, true, "Invalid attribute/option identifier : The value specified for the "
          "argument Attribute was a read-only attribute." },
        { SQL_ATTR_CHANGE_PASSWORD, false, "Invalid attribute/option identifier : The value specified for the "
          "argument Attribute was not valid for the version of ODBC supported by the driver." },
        { SQL_ATTR_LINK_KIND, true, "Invalid attribute/option identifier : The value specified for the "
          "argument Attribute was not valid for the version of ODBC supported by the driver." },
        { -5, true, "Invalid attribute/option identifier : The value specified for the argument Attribute was not "
          "valid for the version of ODBC supported by the driver." },
        { SQL_ATTR_TRANSLATE_LIB, true, "Connection not open : An Attribute value was specified that required an "
          "open connection, but the ConnectionHandle was not in a connected state." },
    };
    SQLCHAR sBuffer[64];

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mAttribute );
        if( sCase.mSet )
        {
            // The same value serves every row, as these attributes are expected to be refused for
            // what they are and not for what they are given.
            EXPECT_EQ( SQLSetConnectAttr( mDbc, sCase.mAttribute, (SQLPOINTER)"x", SQL_NTS ), SQL_ERROR );
        }
        else
        {
            // Reading has to happen connected: SQL_ATTR_CHANGE_PASSWORD gives 08003 on an
            // unconnected handle, as a later test shows, and the text expected here would not
            // appear.
            MarkConnected( mDbc, DTL_UTF8 );
            EXPECT_EQ( SQLGetConnectAttr( mDbc, sCase.mAttribute, sBuffer, 64, NULL ), SQL_ERROR );
            // Puts the handle back by hand, without a disconnect. The rows that follow must find
            // it unconnected, above all SQL_ATTR_TRANSLATE_LIB, whose expected error is the
            // missing connection.
            Dbc( mDbc )->mState = ZLC_STATE_ALLOCATED;
            Dbc( mDbc )->mSessionId = -1;
        }
        EXPECT_EQ( FirstMessage( SQL_HANDLE_DBC, mDbc ), sCase.mMessage );
    }

    // SQL_NTS is itself negative (-3), so a length check must let that one value through and
    // refuse others such as -7.
    EXPECT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_DATE_FORMAT, (SQLPOINTER)"YYYY", -7 ), SQL_ERROR );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DBC, mDbc ),
               "Invalid string or buffer length : *ValuePtr is a character string, and the StringLength argument "
               "was less than 0 but was not SQL_NTS." );
}

TEST_F( ConnectAttrTest, CharacterSetIsFixedOnceConnectedAndTheIsolationInATransaction )
{
    MarkConnected( mDbc, DTL_UTF8 );
    // The value is the set already in use, which shows that the connected state is refused and not
    // the name.
    EXPECT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_CHARACTER_SET, (SQLPOINTER)"UTF8", SQL_NTS ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "HY011" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DBC, mDbc ),
               "Attribute cannot be set now : The Attribute argument was SQL_ATTR_CHARACTER_SET, and the driver "
               "was already connected to the data source." );

    // No transaction is started; the state alone is what the isolation level is checked against.
    Dbc( mDbc )->mState = ZLC_STATE_TRANSACTION;
    EXPECT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_TXN_ISOLATION, (SQLPOINTER)SQL_TXN_SERIALIZABLE, 0 ), SQL_ERROR );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DBC, mDbc ),
               "Attribute cannot be set now : The Attribute argument was SQL_ATTR_TXN_ISOLATION, and a transaction "
               "was open." );
    // Also lowers the forced transaction state, without which SQLDisconnect would be refused.
    MarkDisconnected( mDbc );
}

TEST_F( ConnectAttrTest, RepeatableReadIsNotSupportedAndOtherLevelsAreInvalid )
{
    MarkConnected( mDbc, DTL_UTF8 );
    // A level ODBC defines but the driver does not offer gives HYC00, the code for an optional
    // feature.
    EXPECT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_TXN_ISOLATION, (SQLPOINTER)SQL_TXN_REPEATABLE_READ, 0 ),
               SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "HYC00" );
    // ODBC's levels are single bits: 1, 2, 4 and 8. The value 3 combines two of them, so it is no
    // level at all and gives HY024.
    EXPECT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_TXN_ISOLATION, (SQLPOINTER)3, 0 ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "HY024" );
    MarkDisconnected( mDbc );
}

TEST_F( ConnectAttrTest, ClientCharacterSetRenewsTheVectorAndChoosesTheSlots )
{
    SQLCHAR sName[32];

    /* before a connect the database set is none, which no client set equals */
    EXPECT_EQ( Dbc( mDbc )->mConvertFuncVector.mConvertSQLFunc, zlvConvertSQL );

    // The length of 3 takes "uhc" out of "uhcXX". The name is matched without regard to case and
    // read back as "UHC".
    EXPECT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_CHARACTER_SET, (SQLPOINTER)"uhcXX", 3 ), SQL_SUCCESS );
    EXPECT_EQ( Dbc( mDbc )->mClientCharset, (dtlCharacterSetID)DTL_UHC );
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_CHARACTER_SET, sName, 32, NULL ), SQL_SUCCESS );
    EXPECT_STREQ( (char *)sName, "UHC" );
    // The callback answers for the new set at once, without a connect in between.
    EXPECT_EQ( Dbc( mDbc )->mClientFuncVector.mGetCharSetIDFunc( mDbc ), (dtlCharacterSetID)DTL_UHC );

    EXPECT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_CHARACTER_SET, (SQLPOINTER)"KLINGON", SQL_NTS ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "HY000" );
    // An unknown name leaves the earlier set in place.
    EXPECT_EQ( Dbc( mDbc )->mClientCharset, (dtlCharacterSetID)DTL_UHC );

    /* connecting to a database of the client's set puts the pass-through slots in */
    MarkConnected( mDbc, DTL_UHC );
    // Client and database are both UHC here, so text needs no conversion and all three slots
    // checked are the pass-through ones.
    EXPECT_EQ( Dbc( mDbc )->mConvertFuncVector.mConvertSQLFunc, zlvNonConvertSQL );
    EXPECT_EQ( Dbc( mDbc )->mConvertFuncVector.mConvertResultSetFunc, zlvNonConvertResultSet );
    EXPECT_EQ( Dbc( mDbc )->mConvertFuncVector.mConvertErrorFunc, zlvNonConvertError );
    MarkDisconnected( mDbc );

    // The client is still UHC while the database is now UTF8, so the converting slots must come
    // back on the same handle.
    MarkConnected( mDbc, DTL_UTF8 );
    EXPECT_EQ( Dbc( mDbc )->mConvertFuncVector.mConvertErrorFunc, zlvConvertError );
    MarkDisconnected( mDbc );
}

TEST_F( ConnectAttrTest, TimeZoneReadsAsSignedHoursAndMinutes )
{
    struct Case { stlInt32 mOffset; const char * mText; };
    // The offset is in seconds: 20700 is 5 x 3600 + 45 x 60, hence "+05:45", and -19800 is 5 hours
    // 30 minutes to the west. Zero takes a plus sign, and a negative offset must not carry its
    // sign into the minutes.
    const Case sCases[] = {
        { 32400, "+09:00" }, { -19800, "-05:30" }, { 0, "+00:00" }, { 20700, "+05:45" }, { -50400, "-14:00" },
    };

    for( const Case & sCase : sCases )
    {
        SQLCHAR    sText[16];
        SQLINTEGER sLength = 0;

        // Written straight into the connection object, since the reading works without a
        // connection.
        Dbc( mDbc )->mGmtOffset = sCase.mOffset;
        EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_TIMEZONE, sText, 16, &sLength ), SQL_SUCCESS );
        EXPECT_STREQ( (char *)sText, sCase.mText );
        // A sign, two digits, a colon and two digits, whatever the offset.
        EXPECT_EQ( sLength, 6 );
    }
}

TEST_F( ConnectAttrTest, NewPasswordIsKeptForTheNextConnectAndCannotBeRead )
{
    SQLCHAR sText[16];

    // The length of 10 ends the password before "XX", so the stored text must be terminated by the
    // driver and not copied up to the caller's terminator.
    EXPECT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_CHANGE_PASSWORD, (SQLPOINTER)"old-secretXX", 10 ), SQL_SUCCESS );
    EXPECT_STREQ( Dbc( mDbc )->mNewPassword, "old-secret" );
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_CHANGE_PASSWORD, sText, 16, NULL ), SQL_ERROR );
    // On an unconnected handle the refusal is about the missing connection; connected, the
    // attribute itself is refused, as AttributeClassesAndTheirTexts checks.
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "08003" );
}

TEST_F( ConnectAttrTest, OdbcTwoOptionsAndWideFormsCarryTheSameAttributes )
{
    SQLUINTEGER sValue = 99;
    SQLWCHAR    sWide[64];
    SQLWCHAR    sShort[5];
    SQLINTEGER  sLength = 0;

    // The older option calls must reach the same stored value as the attribute calls.
    EXPECT_EQ( SQLSetConnectOption( mDbc, SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF ), SQL_SUCCESS );
    EXPECT_EQ( SQLGetConnectOption( mDbc, SQL_ATTR_AUTOCOMMIT, &sValue ), SQL_SUCCESS );
    EXPECT_EQ( sValue, (SQLUINTEGER)SQL_AUTOCOMMIT_OFF );

    // The wide form matches names without regard to case as well.
    EXPECT_EQ( SQLSetConnectAttrW( mDbc, SQL_ATTR_CHARACTER_SET, (SQLPOINTER)u"sql_ascii", SQL_NTS ), SQL_SUCCESS );
    EXPECT_EQ( Dbc( mDbc )->mClientCharset, (dtlCharacterSetID)DTL_SQL_ASCII );
    // Lengths in the wide form are bytes, not characters: "UTF8" is four characters of two bytes,
    // so 8.
    EXPECT_EQ( SQLSetConnectAttrW( mDbc, SQL_ATTR_CHARACTER_SET, (SQLPOINTER)u"UTF8", 8 ), SQL_SUCCESS );
    EXPECT_EQ( Dbc( mDbc )->mClientCharset, (dtlCharacterSetID)DTL_UTF8 );
    // Of the negative lengths only SQL_NTS is accepted, in the wide form too.
    EXPECT_EQ( SQLSetConnectAttrW( mDbc, SQL_ATTR_CHARACTER_SET, (SQLPOINTER)u"UTF8", -2 ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "HY090" );

    EXPECT_EQ( SQLGetConnectAttrW( mDbc, SQL_ATTR_TIME_FORMAT, sWide, sizeof( sWide ), &sLength ), SQL_SUCCESS );
    EXPECT_EQ( std::u16string( (char16_t *)sWide ), u"HH24:MI:SS.FF6" );
    // 14 characters of two bytes each, again without the terminator.
    EXPECT_EQ( sLength, 28 );

    // Five wide characters are 10 bytes: room for the four of "HH24" and a terminator. The cut
    // falls between characters, never inside one.
    EXPECT_EQ( SQLGetConnectAttrW( mDbc, SQL_ATTR_TIME_FORMAT, sShort, sizeof( sShort ), &sLength ),
               SQL_SUCCESS_WITH_INFO );
    EXPECT_EQ( std::u16string( (char16_t *)sShort ), u"HH24" );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DBC, mDbc ), "01004" );

    /* the location string is text in the wide form too */
    EXPECT_EQ( SQLGetConnectAttrW( mDbc, SQL_ATTR_LOCATION_STRING, sWide, sizeof( sWide ), &sLength ), SQL_SUCCESS );
    // The length pointer still holds a value from the reads above, so 0 shows that it was written.
    EXPECT_EQ( sLength, 0 );
    EXPECT_EQ( sWide[0], 0 );

    // This call takes no buffer length, so the caller's buffer must be large enough: 22 characters
    // and a terminator fit in the 64 here.
    EXPECT_EQ( SQLGetConnectOptionW( mDbc, SQL_ATTR_DATE_FORMAT, sWide ), SQL_SUCCESS );
    EXPECT_EQ( std::u16string( (char16_t *)sWide ), u"SYYYY-MM-DD HH24:MI:SS" );
}

TEST_F( ConnectAttrTest, DatetimeFormatIsKeptWithItsCompiledFormOnlyWhenItCompiles )
{
    SQLCHAR sText[64];

    // The length of 10 stops before "xxx"; with those letters included, a different format would
    // be compiled. On failure the driver's message is printed beside the result.
    EXPECT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_DATE_FORMAT, (SQLPOINTER)"YYYY/MM/DDxxx", 10 ), SQL_SUCCESS )
        << FirstMessage( SQL_HANDLE_DBC, mDbc );
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_DATE_FORMAT, sText, 64, NULL ), SQL_SUCCESS );
    EXPECT_STREQ( (char *)sText, "YYYY/MM/DD" );
    // Fatal if null, because the next line reads through the pointer.
    ASSERT_NE( Dbc( mDbc )->mDateFormatInfo, nullptr );
    // A result of YYYY/MM/DD takes four digits, two, two and two separators, so 10.
    EXPECT_EQ( Dbc( mDbc )->mDateFormatInfo->mMaxResultLength, 10 );
    // The callback hands out the connection's own compiled form, the same object and not an equal
    // one.
    EXPECT_EQ( Dbc( mDbc )->mClientFuncVector.mGetDateFormatInfoFunc( mDbc ), Dbc( mDbc )->mDateFormatInfo );

    /* a format that does not compile drops the old one: the default is back */
    EXPECT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_DATE_FORMAT, (SQLPOINTER)"YYYY-QQ-NOPE", SQL_NTS ), SQL_ERROR );
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_DATE_FORMAT, sText, 64, NULL ), SQL_SUCCESS );
    EXPECT_STREQ( (char *)sText, "SYYYY-MM-DD HH24:MI:SS" );
    // A null form is what stands for the default: the callback then returns the layer's shared
    // one, as the next check shows. Text and compiled form must change together, or values would
    // be laid out by a format other than the one reported.
    EXPECT_EQ( Dbc( mDbc )->mDateFormatInfo, nullptr );
    EXPECT_EQ( Dbc( mDbc )->mClientFuncVector.mGetDateFormatInfoFunc( mDbc ), gDtlNLSDateFormatInfoForODBC );

    /* each of the five formats has its own slot */
    EXPECT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_TIMESTAMP_WITH_TIMEZONE_FORMAT,
                                  (SQLPOINTER)"YYYY-MM-DD HH24:MI:SS TZH:TZM", SQL_NTS ), SQL_SUCCESS );
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_TIMESTAMP_WITH_TIMEZONE_FORMAT, sText, 64, NULL ), SQL_SUCCESS );
    EXPECT_STREQ( (char *)sText, "YYYY-MM-DD HH24:MI:SS TZH:TZM" );
    // The format without a time zone keeps its default although the one with a time zone was just
    // changed.
    EXPECT_EQ( SQLGetConnectAttr( mDbc, SQL_ATTR_TIMESTAMP_FORMAT, sText, 64, NULL ), SQL_SUCCESS );
    EXPECT_STREQ( (char *)sText, "SYYYY-MM-DD HH24:MI:SS.FF6" );
}

TEST( ConnectVectorTest, LongValueBuffersAreReplacedWheneverAsked )
{
    SQLHENV  sEnv;
    SQLHDBC  sDbc;
    SQLHSTMT sStmt;
    void   * sBuffer = NULL;
    void   * sFirst;

    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_ENV, SQL_NULL_HANDLE, &sEnv ), SQL_SUCCESS );
    ASSERT_EQ( SQLSetEnvAttr( sEnv, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0 ), SQL_SUCCESS );
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_DBC, sEnv, &sDbc ), SQL_SUCCESS );
    MarkConnected( sDbc, DTL_UTF8 );
    ASSERT_EQ( SQLAllocHandle( SQL_HANDLE_STMT, sDbc, &sStmt ), SQL_SUCCESS );

    // The vector is reached through the connection, but its callbacks below are called with the
    // statement handle, whose dynamic memory holds the buffers.
    dtlFuncVector * sVector = &( (zlcDbc *)sDbc )->mDbFuncVector;

    /* a caller asks only when its buffer is too small: any size gets a buffer of its own */
    const stlInt32 sSizes[] = { 1, 100, 8192, 8193, 100 };
    // The sizes sit on both sides of 8192, and the final 100 follows 8193, so a smaller request
    // must also be given a new buffer.
    for( stlInt32 sSize : sSizes )
    {
        SCOPED_TRACE( sSize );
        // Kept only to compare addresses; the old buffer is not read after the call.
        void * sOld = sBuffer;
        ASSERT_EQ( sVector->mReallocLongVaryingMemFunc( sStmt, sSize, &sBuffer, NULL ), STL_SUCCESS );
        ASSERT_NE( sBuffer, nullptr );
        EXPECT_NE( sBuffer, sOld );
        // Filling the buffer to its last byte uses all the size that was asked for.
        memset( sBuffer, 'a', (size_t)sSize );
    }
    ASSERT_EQ( sVector->mReallocLongVaryingMemFunc( sStmt, 8193, &sBuffer, NULL ), STL_SUCCESS );
    sFirst = sBuffer;
    memset( sBuffer, 'a', 8193 );

    /* the move keeps the value's bytes in the larger buffer */
    dtlDataValue sValue = { DTL_TYPE_LONGVARCHAR, 8193, 8193, sBuffer };
    // The value already has room for 8193 bytes, so a request for 8192 must leave it where it is.
    ASSERT_EQ( sVector->mReallocAndMoveLongVaryingMemFunc( sStmt, &sValue, 8192, NULL ), STL_SUCCESS );
    EXPECT_EQ( sValue.mValue, sFirst );
    // 20000 is more than the buffer holds, so the value moves and its buffer size follows.
    ASSERT_EQ( sVector->mReallocAndMoveLongVaryingMemFunc( sStmt, &sValue, 20000, NULL ), STL_SUCCESS );
    EXPECT_NE( sValue.mValue, sFirst );
    EXPECT_EQ( sValue.mBufferSize, 20000 );
    // Index 8192 is the last of the 8193 bytes, so the whole value was carried over.
    EXPECT_EQ( ( (char *)sValue.mValue )[8192], 'a' );
    // The moved buffer comes from the statement's dynamic memory and is given back there, which
    // must happen before the disconnect drops the statement.
    EXPECT_EQ( stlFreeDynamicMem( &( (zlsStmt *)sStmt )->mDynamicMem, sValue.mValue ), STL_SUCCESS );

    /* below the first size too: a value of 16 bytes asked to hold 4000 moves into a buffer that does */
    void * sSmall = NULL;
    // Allocated directly from the statement's memory, because the move expects a buffer that came
    // from there.
    ASSERT_EQ( stlAllocDynamicMem( &( (zlsStmt *)sStmt )->mDynamicMem, 16, &sSmall, NULL ), STL_SUCCESS );
    memset( sSmall, 'b', 16 );
    dtlDataValue sSmallValue = { DTL_TYPE_LONGVARBINARY, 16, 16, sSmall };
    ASSERT_EQ( sVector->mReallocAndMoveLongVaryingMemFunc( sStmt, &sSmallValue, 4000, NULL ), STL_SUCCESS );
    EXPECT_NE( sSmallValue.mValue, sSmall );
    // The size recorded is the 4000 asked for, while the 16 bytes of the value are compared below
    // with an explicit length, as they have no terminator.
    EXPECT_EQ( sSmallValue.mBufferSize, 4000 );
    EXPECT_EQ( std::string( (char *)sSmallValue.mValue, 16 ), std::string( 16, 'b' ) );
    // Overwrites the old bytes, so it has to come after they were compared.
    memset( sSmallValue.mValue, 'c', 4000 );
    EXPECT_EQ( stlFreeDynamicMem( &( (zlsStmt *)sStmt )->mDynamicMem, sSmallValue.mValue ), STL_SUCCESS );

    /* the formats default to the layer's until the session sets its own */
    EXPECT_STREQ( sVector->mGetTimestampFormatStringFunc( sStmt ), "SYYYY-MM-DD HH24:MI:SS.FF6" );
    // No format was set on this connection, so the callback falls back to the layer's shared form.
    EXPECT_EQ( sVector->mGetDateFormatInfoFunc( sStmt ), gDtlNLSDateFormatInfoForODBC );
    EXPECT_EQ( sVector->mGetGMTOffsetFunc( sStmt ), ( (zlcDbc *)sDbc )->mGmtOffset );

    // Drops the statement along with the link, so sStmt is not freed by itself and must not be
    // used from here on.
    MarkDisconnected( sDbc );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_DBC, sDbc ), SQL_SUCCESS );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_ENV, sEnv ), SQL_SUCCESS );
}

} // namespace
