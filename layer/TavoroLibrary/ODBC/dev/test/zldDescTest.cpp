/*
 * zldDescTest.cpp: a statement's implicit descriptors: records, field
 * reads and writes with their checks, the consistency check, and filling
 * records from C types, SQL types and server data types.
 */
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include <zlTestSupport.h>
#include <zld.h>
#include <zlv.h>

using namespace zltest;

namespace
{

// Each test starts with the four implicit descriptors of one statement, read into the handles
// below. The tests drive the ODBC calls on those handles, then look at the driver's own zldDesc
// and zldDescRec behind them, so that a return code, its diagnostic and the stored state are
// checked together. Where a state is hard to reach through the API, a test writes the structure
// directly and puts the statement state back to S1 before it ends.
class DescTest : public ConnectedFixture
{
protected:
    void SetUp() override
    {
        // The statement handle is inherited, and the four attribute reads below need it, so the
        // base class has to set up first.
        ConnectedFixture::SetUp();
        ASSERT_EQ( SQLGetStmtAttr( mStmt, SQL_ATTR_APP_ROW_DESC, &mArd, 0, NULL ), SQL_SUCCESS );
        ASSERT_EQ( SQLGetStmtAttr( mStmt, SQL_ATTR_APP_PARAM_DESC, &mApd, 0, NULL ), SQL_SUCCESS );
        ASSERT_EQ( SQLGetStmtAttr( mStmt, SQL_ATTR_IMP_ROW_DESC, &mIrd, 0, NULL ), SQL_SUCCESS );
        ASSERT_EQ( SQLGetStmtAttr( mStmt, SQL_ATTR_IMP_PARAM_DESC, &mIpd, 0, NULL ), SQL_SUCCESS );
    }

    // The descriptor handle is the address of the driver's structure, so a cast is enough. Writes
    // made through it skip the checks, the change marks and the unbinding that SQLSetDescField
    // would do.
    zldDesc * Desc( SQLHDESC aDesc ) { return (zldDesc *)aDesc; }

    // Positions count from 1. A failed search is reported but the function still returns, as an
    // ASSERT cannot be used in a function that returns a value; the result is then NULL. Callers
    // dereference it at once, so they must ask for a record that exists.
    zldDescRec * Rec( SQLHDESC aDesc, stlInt32 aPosition )
    {
        zldDescRec * sRec = NULL;
        EXPECT_EQ( zldDescFindRec( Desc( aDesc ), aPosition, &sRec ), STL_SUCCESS );
        return sRec;
    }

    // These belong to the statement, which allocated them by itself (SQL_DESC_ALLOC_AUTO), so the
    // fixture does not free them.
    SQLHDESC mArd = SQL_NULL_HDESC;
    SQLHDESC mApd = SQL_NULL_HDESC;
    SQLHDESC mIrd = SQL_NULL_HDESC;
    SQLHDESC mIpd = SQL_NULL_HDESC;
};

TEST_F( DescTest, ImplicitDescriptorsStartEmptyWithTheirHeaders )
{
    // The table keeps the address of the fixture's handle and the descriptor type that the
    // driver's structure must carry for it.
    struct Case { SQLHDESC * mDesc; stlInt16 mType; };
    const Case sCases[] = {
        { &mArd, ZLD_DESC_TYPE_ARD }, { &mApd, ZLD_DESC_TYPE_APD },
        { &mIrd, ZLD_DESC_TYPE_IRD }, { &mIpd, ZLD_DESC_TYPE_IPD },
    };

    for( const Case & sCase : sCases )
    {
        zldDesc * sDesc = Desc( *sCase.mDesc );

        SCOPED_TRACE( sCase.mType );
        EXPECT_EQ( sDesc->mHandleType, ZLL_HANDLE_TYPE_DESC );
        EXPECT_EQ( sDesc->mDescType, sCase.mType );
        EXPECT_EQ( sDesc->mStmt, (zlsStmt *)mStmt );
        EXPECT_EQ( sDesc->mAllocType, SQL_DESC_ALLOC_AUTO );
        EXPECT_EQ( sDesc->mArraySize, 1 );
        EXPECT_EQ( sDesc->mCount, 0 );
    }
    // No explicitly allocated descriptor has been set on the statement, so its current application
    // descriptors are the implicit ones.
    EXPECT_EQ( ( (zlsStmt *)mStmt )->mCurArd, Desc( mArd ) );
    EXPECT_EQ( ( (zlsStmt *)mStmt )->mCurApd, Desc( mApd ) );
}

TEST_F( DescTest, CountGrowsWithFreshRecordsAndShrinksByFreeingTheLast )
{
    SQLSMALLINT sNullable = 0;
    SQLSMALLINT sCount = 0;

    // Raising the count of an empty descriptor to 3 creates records 1 to 3 at once, without any of
    // their fields being set.
    EXPECT_EQ( SQLSetDescField( mArd, 0, SQL_DESC_COUNT, (SQLPOINTER)3, 0 ), SQL_SUCCESS );
    EXPECT_EQ( SQLGetDescField( mArd, 0, SQL_DESC_COUNT, &sCount, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sCount, 3 );
    for( SQLSMALLINT i = 1; i <= 3; i++ )
    {
        EXPECT_EQ( SQLGetDescField( mArd, i, SQL_DESC_NULLABLE, &sNullable, 0, NULL ), SQL_SUCCESS );
        EXPECT_EQ( sNullable, SQL_NULLABLE_UNKNOWN );
        // A fresh record has a function that stands for "no conversion chosen" rather than a null
        // pointer. TypeFieldsResetTheCachedConversions relies on the same value to recognise a
        // reset.
        EXPECT_EQ( Rec( mArd, i )->mSqlToCFunc, zlvInvalidSqlToC );
        EXPECT_EQ( Rec( mArd, i )->mUpdatable, SQL_ATTR_READWRITE_UNKNOWN );
    }

    // Lowering the count from 3 to 1 drops records 2 and 3. Reading record 2 afterwards is no
    // error: a record number beyond the count gives SQL_NO_DATA.
    EXPECT_EQ( SQLSetDescField( mArd, 0, SQL_DESC_COUNT, (SQLPOINTER)1, 0 ), SQL_SUCCESS );
    EXPECT_EQ( Desc( mArd )->mCount, 1 );
    EXPECT_EQ( SQLGetDescField( mArd, 2, SQL_DESC_NULLABLE, &sNullable, 0, NULL ), SQL_NO_DATA );

    /* a count below zero names no records */
    EXPECT_EQ( SQLSetDescField( mArd, 0, SQL_DESC_COUNT, (SQLPOINTER)-1, 0 ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DESC, mArd ), "HY024" );
    // The refused count has changed nothing: the one record left by the call before is still
    // there.
    EXPECT_EQ( Desc( mArd )->mCount, 1 );
}

TEST_F( DescTest, SettingAFieldOfALaterRecordCreatesTheRecordsUpToIt )
{
    int sData = 0;

    EXPECT_EQ( SQLSetDescField( mArd, 0, SQL_DESC_COUNT, (SQLPOINTER)2, 0 ), SQL_SUCCESS );
    // The pointer is written straight into the record because setting SQL_DESC_DATA_PTR would run
    // the consistency check, which a record without a type does not pass.
    Rec( mArd, 2 )->mDataPtr = &sData;
    // With two records present, naming record 5 adds records 3, 4 and 5 and moves the count to 5.
    // The field goes only into the record named.
    EXPECT_EQ( SQLSetDescField( mArd, 5, SQL_DESC_PRECISION, (SQLPOINTER)7, 0 ), SQL_SUCCESS );
    EXPECT_EQ( Desc( mArd )->mCount, 5 );
    EXPECT_EQ( Rec( mArd, 5 )->mPrecision, 7 );
    EXPECT_EQ( Rec( mArd, 5 )->mDataPtr, nullptr );
    // Growing the descriptor must leave the records already there alone, bindings included.
    EXPECT_EQ( Rec( mArd, 2 )->mDataPtr, &sData );

    /* the precision unbinds its own record */
    EXPECT_EQ( SQLSetDescField( mArd, 2, SQL_DESC_PRECISION, (SQLPOINTER)1, 0 ), SQL_SUCCESS );
    EXPECT_EQ( Rec( mArd, 2 )->mDataPtr, nullptr );
}

TEST_F( DescTest, DataPointerIsStoredAndThenCheckedForConsistency )
{
    int sData = 0;

    // Record 1 does not exist yet, so this call creates it with type and concise type 0. That pair
    // fails the check with the text about the Type field.
    EXPECT_EQ( SQLSetDescField( mArd, 1, SQL_DESC_DATA_PTR, &sData, 0 ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DESC, mArd ), "HY021" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DESC, mArd ),
               "Inconsistent descriptor information : The Type field, or any other field associated with the "
               "SQL_DESC_TYPE field in the descriptor, was not valid or consistent." );
    // The pointer is stored before the check runs and stays after it fails. An error from this
    // call therefore does not mean that the record is unchanged.
    EXPECT_EQ( Rec( mArd, 1 )->mDataPtr, &sData );

    /* the verbose type alone leaves the concise type, so the check still fails */
    EXPECT_EQ( SQLSetDescField( mArd, 1, SQL_DESC_TYPE, (SQLPOINTER)SQL_DATETIME, 0 ), SQL_SUCCESS );
    EXPECT_EQ( Rec( mArd, 1 )->mConciseType, 0 );
    EXPECT_EQ( SQLSetDescField( mArd, 1, SQL_DESC_DATA_PTR, &sData, 0 ), SQL_ERROR );

    // Type and concise type now fit each other, but the interval code is still 0, as setting the
    // concise type does not derive it. The failure moves from the "Type field" text to the general
    // consistency text.
    EXPECT_EQ( SQLSetDescField( mArd, 1, SQL_DESC_CONCISE_TYPE, (SQLPOINTER)SQL_C_TYPE_TIMESTAMP, 0 ), SQL_SUCCESS );
    EXPECT_EQ( SQLSetDescField( mArd, 1, SQL_DESC_DATA_PTR, &sData, 0 ), SQL_ERROR );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DESC, mArd ),
               "Inconsistent descriptor information : Descriptor information checked during a consistency check "
               "was not consistent." );
    // With code 3 the three fields agree: verbose type 9 (SQL_DATETIME), concise type 93 and code
    // 3. Only now does setting the pointer succeed.
    EXPECT_EQ( SQLSetDescField( mArd, 1, SQL_DESC_DATETIME_INTERVAL_CODE, (SQLPOINTER)SQL_CODE_TIMESTAMP, 0 ),
               SQL_SUCCESS );
    EXPECT_EQ( SQLSetDescField( mArd, 1, SQL_DESC_DATA_PTR, &sData, 0 ), SQL_SUCCESS );

    /* on the IPD the pointer is only checked, never stored */
    EXPECT_EQ( SQLSetDescField( mIpd, 1, SQL_DESC_CONCISE_TYPE, (SQLPOINTER)SQL_INTEGER, 0 ), SQL_SUCCESS );
    EXPECT_EQ( SQLSetDescField( mIpd, 1, SQL_DESC_TYPE, (SQLPOINTER)SQL_INTEGER, 0 ), SQL_SUCCESS );
    // The types are set first because the check also runs on the IPD: this success means that the
    // record is consistent, not that something was bound.
    EXPECT_EQ( SQLSetDescField( mIpd, 1, SQL_DESC_DATA_PTR, &sData, 0 ), SQL_SUCCESS );
    EXPECT_EQ( Rec( mIpd, 1 )->mDataPtr, nullptr );
}

TEST_F( DescTest, TypeFieldsResetTheCachedConversions )
{
    zldDescRec * sRec;

    // Any field would do here: the call is made to create record 1, so that there is a record to
    // hold on to.
    EXPECT_EQ( SQLSetDescField( mArd, 1, SQL_DESC_LENGTH, (SQLPOINTER)5, 0 ), SQL_SUCCESS );
    sRec = Rec( mArd, 1 );

    // Each of the three fields that make up a type must drop the conversions chosen for the old
    // one; otherwise a value would be converted by a function that belongs to another type.
    for( SQLSMALLINT sField : { (SQLSMALLINT)SQL_DESC_CONCISE_TYPE, (SQLSMALLINT)SQL_DESC_TYPE,
                                (SQLSMALLINT)SQL_DESC_DATETIME_INTERVAL_CODE } )
    {
        // A fresh record already holds the invalid functions, so the test would pass without any
        // reset. The NULLs are markers that only a real reset replaces.
        sRec->mSqlToCFunc = NULL;
        sRec->mCToSqlFunc = NULL;
        EXPECT_EQ( SQLSetDescField( mArd, 1, sField, (SQLPOINTER)1, 0 ), SQL_SUCCESS );
        EXPECT_EQ( sRec->mSqlToCFunc, zlvInvalidSqlToC );
        EXPECT_EQ( sRec->mCToSqlFunc, zlvInvalidCtoSql );
    }

    // The opposite case: the length is not part of the type, so the marker must survive this call.
    sRec->mSqlToCFunc = NULL;
    EXPECT_EQ( SQLSetDescField( mArd, 1, SQL_DESC_LENGTH, (SQLPOINTER)9, 0 ), SQL_SUCCESS );
    EXPECT_EQ( sRec->mSqlToCFunc, nullptr );
    // The marker is taken out again so that the record does not keep a null function pointer after
    // the test.
    sRec->mSqlToCFunc = zlvInvalidSqlToC;
}

TEST_F( DescTest, SetFieldChecksOrderAndTexts )
{
    // One refused call per row and the exact text it must leave. The buffer length matters only
    // for the name, the one text field in the table.
    struct Case
    {
        SQLHDESC  * mDesc;
        SQLSMALLINT mRecNumber;
        SQLSMALLINT mField;
        SQLINTEGER  mBufferLength;
        const char * mMessage;
    };
    // The rows tell apart checks that share an SQLSTATE but not a text. SQL_DESC_NAME on the ARD
    // is refused for the descriptor although its length is valid, whereas on the IPD the field is
    // valid and the length of -5 is refused. The last row is accepted and expects an empty text.
    const Case sCases[] = {
        { &mIrd, 1, SQL_DESC_PRECISION, 0,
          "Cannot modify an implementation row descriptor : The DescriptorHandle argument was associated with an IRD." },
        { &mArd, -1, SQL_DESC_PRECISION, 0,
          "Invalid descriptor index : The RecNumber argument was less than 0." },
        { &mArd, 1, SQL_DESC_NULLABLE, 0,
          "Invalid descriptor field identifier : The FieldIdentifier argument was a read-only, ODBC-defined field." },
        { &mArd, 1, SQL_DESC_ALLOC_TYPE, 0,
          "Invalid descriptor field identifier : The FieldIdentifier argument was a read-only, ODBC-defined field." },
        { &mArd, 1, SQL_DESC_MAXIMUM_SCALE, 0,
          "Invalid descriptor field identifier : The value specified for the FieldIdentifier argument was not an "
          "ODBC-defined field and was not an implementation-defined value. " },
        { &mIpd, 1, SQL_DESC_OCTET_LENGTH_PTR, 0,
          "Invalid descriptor field identifier : The FieldIdentifier argument was invalid for the DescriptorHandle "
          "argument." },
        { &mArd, 1, SQL_DESC_NAME, SQL_NTS,
          "Invalid descriptor field identifier : The FieldIdentifier argument was invalid for the DescriptorHandle "
          "argument." },
        { &mIpd, 0, SQL_DESC_PRECISION, 0,
          "Invalid descriptor index : The FieldIdentifier argument was a record field, the RecNumber argument was 0, "
          "and the DescriptorHandle argument referred to an IPD handle." },
        { &mIpd, 1, SQL_DESC_NAME, -5,
          "Invalid string or buffer length : *ValuePtr is a character string, and BufferLength was less than zero "
          "but was not equal to SQL_NTS." },
        { &mArd, 0, SQL_DESC_ARRAY_SIZE, 0,
          "Invalid attribute value : Given the specified Attribute value, an invalid value was specified in ValuePtr." },
        { &mIpd, 1, SQL_DESC_CHAR_LENGTH_UNITS, 0, "" },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mMessage );
        // The value passed is 0 except for the name, which needs a string. For SQL_DESC_ARRAY_SIZE
        // that 0 is itself the invalid value, while for SQL_DESC_CHAR_LENGTH_UNITS it is a valid
        // one.
        SQLSetDescField( *sCase.mDesc, sCase.mRecNumber, sCase.mField,
                         ( sCase.mField == SQL_DESC_NAME ) ? (SQLPOINTER)"N" : (SQLPOINTER)0, sCase.mBufferLength );
        // The message is read instead of the return code. The last row uses the IPD, which got an
        // error two rows earlier, so its empty text also shows that a new call clears the old
        // diagnostics.
        EXPECT_EQ( FirstMessage( SQL_HANDLE_DESC, *sCase.mDesc ), sCase.mMessage );
    }

    ( (zlsStmt *)mStmt )->mStmtState = ZLS_STATE_S9;
    // The state is planted in the statement directly. S9 is one of the ODBC states in which data
    // for a parameter is still awaited, and a descriptor call there is a function sequence error,
    // HY010. S1 is put back so that the rest of the test run finds an idle statement.
    EXPECT_EQ( SQLSetDescField( mArd, 1, SQL_DESC_PRECISION, 0, 0 ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DESC, mArd ), "HY010" );
    ( (zlsStmt *)mStmt )->mStmtState = ZLS_STATE_S1;
}

TEST_F( DescTest, ArraySizeOfTheParameterDescriptorIsTheParameterArraySize )
{
    SQLULEN sSize = 0;

    // The size is set through the descriptor and read through the statement attribute: both must
    // lead to the same value, whichever of them an application uses.
    EXPECT_EQ( SQLSetDescField( mApd, 0, SQL_DESC_ARRAY_SIZE, (SQLPOINTER)6, 0 ), SQL_SUCCESS );
    EXPECT_EQ( SQLGetStmtAttr( mStmt, SQL_ATTR_PARAMSET_SIZE, &sSize, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sSize, 6u );
    // The size is part of what describes the parameters, so changing it must mark them as changed,
    // even though no parameter record was touched.
    EXPECT_EQ( ( (zlsStmt *)mStmt )->mParamsChanged, STL_TRUE );

    // An array of no parameter sets is refused with HY024, the state for an invalid attribute
    // value.
    EXPECT_EQ( SQLSetDescField( mApd, 0, SQL_DESC_ARRAY_SIZE, (SQLPOINTER)0, 0 ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DESC, mApd ), "HY024" );
}

TEST_F( DescTest, CharLengthUnitsAcceptsNoneCharactersOctetsAndMarksAChange )
{
    zlsStmt * sStmt = (zlsStmt *)mStmt;
    // The 9 is no value the field can hold, so the read at the end cannot pass by leaving the
    // variable alone.
    SQLSMALLINT sUnits = 9;

    EXPECT_EQ( SQLSetDescField( mIpd, 1, SQL_DESC_CHAR_LENGTH_UNITS, (SQLPOINTER)3, 0 ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DESC, mIpd ), "HY024" );

    EXPECT_EQ( SQLSetDescField( mIpd, 1, SQL_DESC_CHAR_LENGTH_UNITS, (SQLPOINTER)SQL_CLU_CHARACTERS, 0 ),
               SQL_SUCCESS );
    // The call before has raised both marks, on the record and on the statement. They are lowered
    // by hand so that the next calls alone decide what they show.
    Rec( mIpd, 1 )->mChanged = STL_FALSE;
    sStmt->mParamsChanged = STL_FALSE;
    // Setting the value the record already has must not count as a change.
    EXPECT_EQ( SQLSetDescField( mIpd, 1, SQL_DESC_CHAR_LENGTH_UNITS, (SQLPOINTER)SQL_CLU_CHARACTERS, 0 ),
               SQL_SUCCESS );
    EXPECT_EQ( Rec( mIpd, 1 )->mChanged, STL_FALSE );
    // A different value raises both marks: the record's, which tells which parameter changed, and
    // the statement's, which tells that some parameter did.
    EXPECT_EQ( SQLSetDescField( mIpd, 1, SQL_DESC_CHAR_LENGTH_UNITS, (SQLPOINTER)SQL_CLU_OCTETS, 0 ),
               SQL_SUCCESS );
    EXPECT_EQ( Rec( mIpd, 1 )->mChanged, STL_TRUE );
    EXPECT_EQ( sStmt->mParamsChanged, STL_TRUE );

    EXPECT_EQ( SQLGetDescField( mIpd, 1, SQL_DESC_CHAR_LENGTH_UNITS, &sUnits, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sUnits, SQL_CLU_OCTETS );

    /* the application descriptors do not carry it */
    EXPECT_EQ( SQLSetDescField( mApd, 1, SQL_DESC_CHAR_LENGTH_UNITS, (SQLPOINTER)1, 0 ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DESC, mApd ), "HY091" );
}

TEST_F( DescTest, ShortBufferGetsAPrefixOfTheNameAndItsFullLength )
{
    SQLCHAR    sName[4];
    SQLINTEGER sLength = 0;
    SQLSMALLINT sShortLength = 0;

    // The length of 6 cuts the nine characters given here, so the stored name is "AMOUNT". The
    // source needs no terminator at that point.
    EXPECT_EQ( SQLSetDescField( mIpd, 1, SQL_DESC_NAME, (SQLPOINTER)"AMOUNTXYZ", 6 ), SQL_SUCCESS );
    // Four bytes hold three characters and the terminator, hence "AMO". The length reported is 6,
    // that of the whole name without a terminator, from which a caller can size a second try.
    EXPECT_EQ( SQLGetDescField( mIpd, 1, SQL_DESC_NAME, sName, 4, &sLength ), SQL_SUCCESS_WITH_INFO );
    EXPECT_STREQ( (char *)sName, "AMO" );
    EXPECT_EQ( sLength, 6 );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DESC, mIpd ), "01004" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DESC, mIpd ),
               "String data, right truncated : The buffer *ValuePtr was not large enough to return the entire "
               "descriptor field, so the field was truncated. The length of the untruncated descriptor field is "
               "returned in *StringLengthPtr." );

    // SQLGetDescRec must cut the same way. It reports the length through a SQLSMALLINT, so it
    // needs a variable of its own.
    EXPECT_EQ( SQLGetDescRec( mIpd, 1, sName, 4, &sShortLength, NULL, NULL, NULL, NULL, NULL, NULL ),
               SQL_SUCCESS_WITH_INFO );
    EXPECT_STREQ( (char *)sName, "AMO" );
    EXPECT_EQ( sShortLength, 6 );

    // A negative buffer length is refused with HY090 rather than treated as a buffer too small.
    EXPECT_EQ( SQLGetDescField( mIpd, 1, SQL_DESC_NAME, sName, -1, &sLength ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DESC, mIpd ), "HY090" );
}

TEST_F( DescTest, ImplementationRowDescriptorNeedsAPreparedOrExecutedStatement )
{
    SQLSMALLINT sCount = 0;
    SQLCHAR     sName[8];

    // In state S1 nothing has been prepared, so the row descriptor cannot describe a result. The
    // answer is HY007, even for the count in the header.
    EXPECT_EQ( SQLGetDescField( mIrd, 0, SQL_DESC_COUNT, &sCount, 0, NULL ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DESC, mIrd ), "HY007" );
    EXPECT_EQ( SQLGetDescRec( mIrd, 1, sName, 8, NULL, NULL, NULL, NULL, NULL, NULL, NULL ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DESC, mIrd ), "HY007" );

    // S2 is a prepared and S4 an executed statement, both without a result set. The state is
    // planted so that no server has to bring the statement there.
    for( stlInt16 sState : { ZLS_STATE_S2, ZLS_STATE_S4 } )
    {
        ( (zlsStmt *)mStmt )->mStmtState = sState;
        // The call is now allowed but there are no columns to tell about. The header count does
        // not read as 0: it gives SQL_NO_DATA like the record fields.
        EXPECT_EQ( SQLGetDescField( mIrd, 0, SQL_DESC_COUNT, &sCount, 0, NULL ), SQL_NO_DATA );
        EXPECT_EQ( SQLGetDescField( mIrd, 1, SQL_DESC_NAME, sName, 8, NULL ), SQL_NO_DATA );
        EXPECT_EQ( SQLGetDescRec( mIrd, 1, sName, 8, NULL, NULL, NULL, NULL, NULL, NULL, NULL ), SQL_NO_DATA );
    }
    ( (zlsStmt *)mStmt )->mStmtState = ZLS_STATE_S1;
}

TEST_F( DescTest, GetFieldRecordNumberChecks )
{
    SQLSMALLINT sValue = 0;

    // The negative record number is refused although SQL_DESC_COUNT is a header field, for which
    // the number has no meaning otherwise.
    EXPECT_EQ( SQLGetDescField( mArd, -1, SQL_DESC_COUNT, &sValue, 0, NULL ), SQL_ERROR );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DESC, mArd ),
               "Invalid descriptor index : The RecNumber argument was less than 0." );
    EXPECT_EQ( SQLGetDescField( mArd, 1, SQL_DESC_TYPE, &sValue, 0, NULL ), SQL_NO_DATA );

    // The IPD gets one record first. With it in place, number 0 is an error for a record field
    // such as the type, but is accepted for the header's count.
    EXPECT_EQ( SQLSetDescField( mIpd, 0, SQL_DESC_COUNT, (SQLPOINTER)1, 0 ), SQL_SUCCESS );
    EXPECT_EQ( SQLGetDescField( mIpd, 0, SQL_DESC_TYPE, &sValue, 0, NULL ), SQL_ERROR );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DESC, mIpd ),
               "Invalid descriptor index : The FieldIdentifier argument was a record field, the RecNumber argument "
               "was set to 0, and the DescriptorHandle argument was an IPD handle." );
    EXPECT_EQ( SQLGetDescField( mIpd, 0, SQL_DESC_COUNT, &sValue, 0, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sValue, 1 );

    /* fields that are not kept are read without writing anything */
    sValue = 77;
    EXPECT_EQ( SQLGetDescField( mIpd, 1, SQL_DESC_MAXIMUM_SCALE, &sValue, 0, NULL ), SQL_SUCCESS );
    // The call succeeds and the 77 stays. A caller cannot tell from the return code that such a
    // field was not filled in.
    EXPECT_EQ( sValue, 77 );

    // SQLGetDescRec reads whole records only, so for it 0 is below the range, with a text of its
    // own. Number 2 is merely beyond the single record and gives SQL_NO_DATA.
    EXPECT_EQ( SQLGetDescRec( mIpd, 0, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL ), SQL_ERROR );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DESC, mIpd ),
               "Invalid descriptor index : The RecNumber argument was less than 1." );
    EXPECT_EQ( SQLGetDescRec( mIpd, 2, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL ), SQL_NO_DATA );
}

TEST_F( DescTest, SetDescRecDerivesTheConciseTypeAndChecksBeforeAndAfter )
{
    SQLLEN      sIndicator = 0;
    SQLLEN      sLength = 0;
    int         sData = 0;
    SQLSMALLINT sType = 0;
    SQLSMALLINT sSubType = 0;
    SQLLEN      sOctetLength = 0;
    SQLCHAR     sName[8];

    /* a new record: concise 93, the interval code stays 0, so the final check fails */
    EXPECT_EQ( SQLSetDescRec( mArd, 1, SQL_DATETIME, SQL_CODE_TIMESTAMP, 16, 0, 0, &sData, &sLength, &sIndicator ),
               SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DESC, mArd ), "HY021" );
    EXPECT_EQ( Rec( mArd, 1 )->mConciseType, SQL_C_TYPE_TIMESTAMP );
    // The subtype of the call, 3, went into the concise type (90 + 3 = 93) but not into the
    // interval code. Type, concise type and code therefore disagree, and the check at the end of
    // the call fails.
    EXPECT_EQ( Rec( mArd, 1 )->mDatetimeIntervalCode, 0 );
    // As with SQL_DESC_DATA_PTR, the fields are stored before the final check, so the failed call
    // leaves its values behind.
    EXPECT_EQ( Rec( mArd, 1 )->mDataPtr, &sData );

    /* with the code set first, the same call succeeds */
    Rec( mArd, 1 )->mDatetimeIntervalCode = SQL_CODE_TIMESTAMP;
    EXPECT_EQ( SQLSetDescRec( mArd, 1, SQL_DATETIME, SQL_CODE_TIMESTAMP, 16, 0, 0, &sData, &sLength, &sIndicator ),
               SQL_SUCCESS );
    // Read back through the API, the record gives the verbose type and the subtype apart: 9 and 3,
    // not the concise 93.
    EXPECT_EQ( SQLGetDescRec( mArd, 1, sName, sizeof( sName ), NULL, &sType, &sSubType, &sOctetLength,
                              NULL, NULL, NULL ), SQL_SUCCESS );
    EXPECT_EQ( sType, SQL_DATETIME );
    EXPECT_EQ( sSubType, SQL_CODE_TIMESTAMP );
    EXPECT_EQ( sOctetLength, 16 );
    EXPECT_EQ( Rec( mArd, 1 )->mIndicatorPtr, &sIndicator );
    EXPECT_EQ( Rec( mArd, 1 )->mOctetLengthPtr, &sLength );

    /* a subtype outside 1 to 5 for a datetime */
    EXPECT_EQ( SQLSetDescRec( mArd, 1, SQL_DATETIME, 6, 16, 0, 0, &sData, &sLength, &sIndicator ), SQL_ERROR );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DESC, mArd ),
               "Inconsistent descriptor information : The Type field, or any other field associated with the "
               "SQL_DESC_TYPE field in the descriptor, was not valid or consistent." );

    EXPECT_EQ( SQLSetDescRec( mIrd, 1, SQL_INTEGER, 0, 4, 0, 0, NULL, NULL, NULL ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DESC, mIrd ), "HY016" );
    EXPECT_EQ( SQLSetDescRec( mArd, -1, SQL_INTEGER, 0, 4, 0, 0, NULL, NULL, NULL ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DESC, mArd ), "07009" );
    /* record 0 fails without a record of its own */
    EXPECT_EQ( SQLSetDescRec( mArd, 0, SQL_INTEGER, 0, 4, 0, 0, NULL, NULL, NULL ), SQL_ERROR );
    // The call before left 07009 on the same descriptor. The empty list shows that it was cleared,
    // so an old diagnostic cannot be taken for that of this call.
    EXPECT_TRUE( GetDiagRecords( SQL_HANDLE_DESC, mArd ).empty() );
}

/* The consistency rules, one record per row. */
TEST_F( DescTest, ConsistencyOfApplicationAndImplementationRecords )
{
    // The fields of a record that take part in the check. In mState an empty string means that the
    // record passes; "type" and "mismatch" choose between the two texts a failure can give.
    struct Case
    {
        bool         mIpd;
        stlInt16     mType;
        stlInt16     mConcise;
        stlInt16     mCode;
        stlInt16     mPrecision;
        stlInt16     mScale;
        stlInt32     mIntervalPrecision;
        const char * mState;
    };
    // The code must be the tail of the concise type: 91 goes with 1, and interval 110 with 10, not
    // 9. Implementation records are checked further: a NUMERIC passes with precision 38 but not
    // 39, and fails with scale -85. An interval with seconds fails with precision 7, while
    // SQL_INTERVAL_DAY passes with 9, as it has no seconds to apply it to.
    const Case sCases[] = {
        { false, SQL_C_SLONG, SQL_C_SLONG, 0, 0, 0, 0, "" },
        { false, SQL_C_CHAR, SQL_C_SLONG, 0, 0, 0, 0, "mismatch" },
        { false, SQL_DATETIME, SQL_C_TYPE_DATE, 1, 0, 0, 0, "" },
        { false, SQL_DATETIME, SQL_C_TIMESTAMP_TZ, 5, 0, 0, 0, "" },
        { false, SQL_DATETIME, SQL_C_TYPE_DATE, 2, 0, 0, 0, "mismatch" },
        { false, SQL_INTERVAL, SQL_C_INTERVAL_DAY_TO_SECOND, 10, 0, 0, 0, "" },
        { false, SQL_INTERVAL, SQL_C_INTERVAL_DAY_TO_SECOND, 9, 0, 0, 0, "mismatch" },
        { false, 0, SQL_C_DEFAULT, 0, 0, 0, 0, "" },
        { false, 0, 0, 0, 0, 0, 0, "type" },
        { false, SQL_C_GUID, SQL_C_GUID, 0, 0, 0, 0, "type" },
        { true, SQL_VARCHAR, SQL_VARCHAR, 0, 0, 0, 0, "" },
        { true, SQL_ROWID, SQL_ROWID, 0, 0, 0, 0, "" },
        { true, SQL_INTEGER, SQL_SMALLINT, 0, 0, 0, 0, "mismatch" },
        { true, SQL_NUMERIC, SQL_NUMERIC, 0, 38, 127, 0, "" },
        { true, SQL_NUMERIC, SQL_NUMERIC, 0, 39, 0, 0, "mismatch" },
        { true, SQL_NUMERIC, SQL_NUMERIC, 0, 10, -85, 0, "mismatch" },
        { true, SQL_FLOAT, SQL_FLOAT, 0, 126, 0, 0, "" },
        { true, SQL_FLOAT, SQL_FLOAT, 0, 0, 0, 0, "mismatch" },
        { true, SQL_DATETIME, SQL_TYPE_DATE, 1, 0, 0, 0, "" },
        { true, SQL_DATETIME, SQL_TYPE_TIMESTAMP, 3, 6, 0, 0, "" },
        { true, SQL_DATETIME, SQL_TYPE_TIMESTAMP, 3, -1, 0, 0, "mismatch" },
        { true, SQL_DATETIME, SQL_TYPE_TIMESTAMP, 3, 7, 0, 0, "mismatch" },
        { true, SQL_DATETIME, SQL_INTEGER, 0, 0, 0, 0, "type" },
        { true, SQL_INTERVAL, SQL_INTERVAL_MINUTE_TO_SECOND, 13, 6, 0, 6, "" },
        { true, SQL_INTERVAL, SQL_INTERVAL_MINUTE_TO_SECOND, 13, 6, 0, 7, "mismatch" },
        { true, SQL_INTERVAL, SQL_INTERVAL_MINUTE_TO_SECOND, 13, 7, 0, 2, "mismatch" },
        { true, SQL_INTERVAL, SQL_INTERVAL_DAY, 3, 9, 0, 2, "" },
        { true, SQL_INTERVAL, SQL_INTERVAL_DAY, 4, 0, 0, 2, "mismatch" },
        { true, SQL_DECIMAL, SQL_DECIMAL, 0, 0, 0, 0, "type" },
        { true, SQL_WCHAR, SQL_WCHAR, 0, 0, 0, 0, "type" },
    };

    for( const Case & sCase : sCases )
    {
        zldDesc    * sDesc = Desc( sCase.mIpd ? mIpd : mArd );
        zldDescRec * sRec;
        stlErrorStack sErrorStack;

        SCOPED_TRACE( ::testing::Message() << sCase.mType << "/" << sCase.mConcise << " ipd " << sCase.mIpd );
        STL_INIT_ERROR_STACK( &sErrorStack );
        // The count is set to 1 for every row, so rows on the same descriptor share one record.
        // All six fields are therefore assigned below; one left out would carry over from the row
        // before.
        ASSERT_EQ( zldDescReallocRec( sDesc, 1, &sErrorStack ), STL_SUCCESS );
        sRec = Rec( (SQLHDESC)sDesc, 1 );
        sRec->mType = sCase.mType;
        sRec->mConciseType = sCase.mConcise;
        sRec->mDatetimeIntervalCode = sCase.mCode;
        sRec->mPrecision = sCase.mPrecision;
        sRec->mScale = sCase.mScale;
        sRec->mDatetimeIntervalPrecision = sCase.mIntervalPrecision;

        // The check is called directly, without an ODBC call around it, so that the detail text
        // can be read from the error stack, and combinations can be tried that no single call
        // would build.
        stlStatus sStatus = zldDescCheckConsistency( sDesc, sRec, &sErrorStack );
        if( std::string( sCase.mState ).empty() )
        {
            EXPECT_EQ( sStatus, STL_SUCCESS );
        }
        else
        {
            ASSERT_EQ( sStatus, STL_FAILURE );
            EXPECT_STREQ( stlGetLastDetailErrorMessage( &sErrorStack ),
                          ( std::string( sCase.mState ) == "type" ) ?
                          "The Type field, or any other field associated with the SQL_DESC_TYPE field in the "
                          "descriptor, was not valid or consistent." :
                          "Descriptor information checked during a consistency check was not consistent." );
        }
    }

    /* the implementation row descriptor is never checked */
    stlErrorStack sErrorStack;
    STL_INIT_ERROR_STACK( &sErrorStack );
    ASSERT_EQ( zldDescReallocRec( Desc( mIrd ), 1, &sErrorStack ), STL_SUCCESS );
    // The record was given no type here. On the ARD, a record with type and concise type 0 is
    // refused by the first table's "type" row; on the IRD the check lets it pass.
    EXPECT_EQ( zldDescCheckConsistency( Desc( mIrd ), Rec( mIrd, 1 ), &sErrorStack ), STL_SUCCESS );
}

// A plain test without the fixture: the mapping works on its arguments alone and needs no
// connection or statement.
TEST( DescSqlTypeTest, ServerTypesMapToSqlTypes )
{
    struct Case
    {
        dtlDataType mType;
        stlInt64    mScale;
        stlInt32    mIndicator;
        stlInt16    mSqlType;
        stlInt16    mConcise;
        stlInt16    mCode;
        bool        mFails;
    };
    // A server type alone does not always decide. NUMBER with scale 2 becomes NUMERIC, but without
    // an applicable scale it becomes FLOAT. Intervals need the indicator, which must belong to
    // their family: DAY is refused for a year-to-month interval, and YEAR_TO_MONTH for a
    // day-to-second one. Types without a mapping, and numbers that are no type, fail.
    const Case sCases[] = {
        { DTL_TYPE_BOOLEAN, 0, 0, SQL_BOOLEAN, SQL_BOOLEAN, 0, false },
        { DTL_TYPE_NATIVE_BIGINT, 0, 0, SQL_BIGINT, SQL_BIGINT, 0, false },
        { DTL_TYPE_FLOAT, 0, 0, SQL_FLOAT, SQL_FLOAT, 0, false },
        { DTL_TYPE_NUMBER, 2, 0, SQL_NUMERIC, SQL_NUMERIC, 0, false },
        { DTL_TYPE_NUMBER, DTL_NOT_APPLICABLE, 0, SQL_FLOAT, SQL_FLOAT, 0, false },
        { DTL_TYPE_LONGVARCHAR, 0, 0, SQL_LONGVARCHAR, SQL_LONGVARCHAR, 0, false },
        { DTL_TYPE_VARBINARY, 0, 0, SQL_VARBINARY, SQL_VARBINARY, 0, false },
        { DTL_TYPE_DATE, 0, 0, SQL_DATETIME, SQL_TYPE_DATE, 1, false },
        { DTL_TYPE_TIME_WITH_TIME_ZONE, 0, 0, SQL_DATETIME, SQL_TIME_TZ, 4, false },
        { DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, 0, 0, SQL_DATETIME, SQL_TIMESTAMP_TZ, 5, false },
        { DTL_TYPE_INTERVAL_YEAR_TO_MONTH, 0, DTL_INTERVAL_INDICATOR_MONTH, SQL_INTERVAL, SQL_INTERVAL_MONTH, 2, false },
        { DTL_TYPE_INTERVAL_YEAR_TO_MONTH, 0, DTL_INTERVAL_INDICATOR_DAY, 0, 0, 0, true },
        { DTL_TYPE_INTERVAL_DAY_TO_SECOND, 0, DTL_INTERVAL_INDICATOR_HOUR_TO_SECOND, SQL_INTERVAL,
          SQL_INTERVAL_HOUR_TO_SECOND, 12, false },
        { DTL_TYPE_INTERVAL_DAY_TO_SECOND, 0, DTL_INTERVAL_INDICATOR_YEAR_TO_MONTH, 0, 0, 0, true },
        { DTL_TYPE_ROWID, 0, 0, SQL_ROWID, SQL_ROWID, 0, false },
        { DTL_TYPE_DECIMAL, 0, 0, 0, 0, 0, true },
        { DTL_TYPE_CLOB, 0, 0, 0, 0, 0, true },
        { DTL_TYPE_BLOB, 0, 0, 0, 0, 0, true },
        { 25, 0, 0, 0, 0, 0, true },
        { 0xFFFFFFFF, 0, 0, 0, 0, 0, true },
    };

    for( const Case & sCase : sCases )
    {
        stlErrorStack sErrorStack;
        // None of the expected values is -999, so an output the function forgot to write shows up
        // as a difference.
        stlInt16      sType = -999;
        stlInt16      sConcise = -999;
        stlInt16      sCode = -999;

        SCOPED_TRACE( sCase.mType );
        STL_INIT_ERROR_STACK( &sErrorStack );
        stlStatus sStatus = zldDescGetSqlType( sCase.mType, sCase.mScale, sCase.mIndicator,
                                               &sType, &sConcise, &sCode, &sErrorStack );
        if( sCase.mFails )
        {
            EXPECT_EQ( sStatus, STL_FAILURE );
            // On failure only the error code is looked at; what the three outputs hold then is not
            // promised.
            EXPECT_EQ( stlGetLastErrorCode( &sErrorStack ), 19053 );
            continue;
        }
        EXPECT_EQ( sStatus, STL_SUCCESS );
        EXPECT_EQ( sType, sCase.mSqlType );
        EXPECT_EQ( sConcise, sCase.mConcise );
        EXPECT_EQ( sCode, sCase.mCode );
    }
}

TEST_F( DescTest, TargetTypesFillApplicationRecords )
{
    struct Case
    {
        SQLSMALLINT mCType;
        stlInt16    mType;
        stlInt16    mCode;
        stlInt16    mPrecision;
        stlInt32    mIntervalPrecision;
        stlInt64    mLength;
    };
    // A -1 means that the field must stay as it was. Character and binary targets take the buffer
    // length of 40, NUMERIC gets precision 38 and no length, and intervals get a leading precision
    // of 2 and a length of their own instead of the 40. Only the interval with seconds has a
    // precision of 6.
    const Case sCases[] = {
        { SQL_C_CHAR, SQL_C_CHAR, -1, -1, -1, 40 },
        { SQL_C_WCHAR, SQL_C_WCHAR, -1, -1, -1, 40 },
        { SQL_C_LONGVARBINARY, SQL_C_LONGVARBINARY, -1, -1, -1, 40 },
        { SQL_C_NUMERIC, SQL_NUMERIC, -1, 38, -1, -1 },
        { SQL_C_INTERVAL_YEAR_TO_MONTH, SQL_INTERVAL, 7, 0, 2, 6 },
        { SQL_C_INTERVAL_DAY_TO_MINUTE, SQL_INTERVAL, 9, 0, 2, 12 },
        { SQL_C_INTERVAL_MINUTE_TO_SECOND, SQL_INTERVAL, 13, 6, 2, 19 },
        { SQL_C_SLONG, SQL_C_SLONG, -1, -1, -1, -1 },
        { SQL_C_DEFAULT, SQL_C_DEFAULT, -1, -1, -1, -1 },
    };

    for( const Case & sCase : sCases )
    {
        zldDescRec sRec;

        SCOPED_TRACE( sCase.mCType );
        // The record is a local one, cleared and not part of any descriptor. The four fields set
        // to -1 next could otherwise not tell "left alone" from "set to 0".
        memset( &sRec, 0, sizeof( sRec ) );
        sRec.mDatetimeIntervalCode = -1;
        sRec.mPrecision = -1;
        sRec.mDatetimeIntervalPrecision = -1;
        sRec.mLength = -1;
        zldDescSetTargetType( (zlsStmt *)mStmt, &sRec, sCase.mCType, 40 );
        EXPECT_EQ( sRec.mType, sCase.mType );
        EXPECT_EQ( sRec.mConciseType, sCase.mCType == SQL_C_NUMERIC ? SQL_NUMERIC : sCase.mCType );
        EXPECT_EQ( sRec.mDatetimeIntervalCode, sCase.mCode );
        EXPECT_EQ( sRec.mPrecision, sCase.mPrecision );
        EXPECT_EQ( sRec.mDatetimeIntervalPrecision, sCase.mIntervalPrecision );
        EXPECT_EQ( sRec.mLength, sCase.mLength );
        // The cleared record had a null pointer here, so this value was written by the call: a new
        // target type drops the conversion chosen before.
        EXPECT_EQ( sRec.mSqlToCFunc, zlvInvalidSqlToC );
    }
}

TEST_F( DescTest, DatetimeTargetsTakeTheLengthOfTheClientsFormat )
{
    /* the default formats render at most these many bytes */
    struct Case { SQLSMALLINT mCType; stlInt16 mCode; stlInt16 mPrecision; stlInt64 mLength; };
    // The 40 passed as buffer length below must not appear in any row: the length comes from the
    // format. A date leaves the precision at its marker, a plain time sets it to 0, and the others
    // set it to 6.
    const Case sCases[] = {
        { SQL_C_TYPE_DATE, 1, -1, 20 }, { SQL_C_TYPE_TIME, 2, 0, 15 }, { SQL_C_TIME_TZ, 4, 6, 22 },
        { SQL_C_TYPE_TIMESTAMP, 3, 6, 27 }, { SQL_C_TIMESTAMP_TZ, 5, 6, 34 },
    };

    for( const Case & sCase : sCases )
    {
        zldDescRec sRec;

        SCOPED_TRACE( sCase.mCType );
        memset( &sRec, 0, sizeof( sRec ) );
        sRec.mPrecision = -1;
        zldDescSetTargetType( (zlsStmt *)mStmt, &sRec, sCase.mCType, 40 );
        EXPECT_EQ( sRec.mType, SQL_DATETIME );
        EXPECT_EQ( sRec.mConciseType, sCase.mCType );
        EXPECT_EQ( sRec.mDatetimeIntervalCode, sCase.mCode );
        EXPECT_EQ( sRec.mPrecision, sCase.mPrecision );
        EXPECT_EQ( sRec.mLength, sCase.mLength );
    }

    /* a session format of its own changes the length */
    ASSERT_EQ( SQLSetConnectAttr( mDbc, SQL_ATTR_DATE_FORMAT, (SQLPOINTER)"YYYYMMDD", SQL_NTS ), SQL_SUCCESS );
    // A new record is filled after the format was set on the connection. "YYYYMMDD" renders as
    // eight characters, hence length 8 in place of the default 20; the statement is passed to the
    // function so that it can find this format.
    zldDescRec sRec;
    memset( &sRec, 0, sizeof( sRec ) );
    zldDescSetTargetType( (zlsStmt *)mStmt, &sRec, SQL_C_TYPE_DATE, 0 );
    EXPECT_EQ( sRec.mLength, 8 );
}

TEST_F( DescTest, ParameterTypesFillImplementationRecords )
{
    // A parameter's type, size and digits as SQLBindParameter takes them, and the record they must
    // give. mState holds the expected SQLSTATE, and is empty where the parameter is accepted; the
    // fields after it are compared only then.
    struct Case
    {
        SQLSMALLINT mParamType;
        SQLSMALLINT mSqlType;
        SQLULEN     mSize;
        SQLSMALLINT mDigits;
        stlBool     mFixed;
        const char * mState;
        stlInt16    mType;
        stlInt64    mLength;
        stlInt64    mOutColumnSize;
        stlInt16    mPrecision;
    };
    // Size and digits go to different places by type. The 10 of an input CHAR is its length, but
    // for the output VARCHAR the length is 4000 and the 10 is kept as the out column size. A
    // NUMERIC takes its precision from the size, 38, and a timestamp from the digits, 6. HY104
    // marks a size or digits out of range, such as CHAR 2001, and HYC00 a type that is not
    // supported.
    const Case sCases[] = {
        { SQL_PARAM_INPUT, SQL_CHAR, 10, 0, STL_FALSE, "", SQL_CHAR, 10, 0, 0 },
        { SQL_PARAM_OUTPUT, SQL_VARCHAR, 10, 0, STL_TRUE, "", SQL_VARCHAR, 4000, 10, 0 },
        { SQL_PARAM_INPUT_OUTPUT, SQL_LONGVARCHAR, 0, 0, STL_FALSE, "", SQL_LONGVARCHAR, SQL_NO_TOTAL,
          DTL_LONGVARYING_MAX_PRECISION, 0 },
        { SQL_PARAM_INPUT, SQL_NUMERIC, 38, -84, STL_FALSE, "", SQL_NUMERIC, 0, 0, 38 },
        { SQL_PARAM_INPUT, SQL_FLOAT, 126, 0, STL_FALSE, "", SQL_FLOAT, 0, 0, 126 },
        { SQL_PARAM_INPUT, SQL_TYPE_TIMESTAMP, 0, 6, STL_FALSE, "", SQL_DATETIME, 0, 0, 6 },
        { SQL_PARAM_INPUT, SQL_INTERVAL_HOUR_TO_SECOND, 0, 3, STL_FALSE, "", SQL_INTERVAL, 0, 0, 3 },
        { SQL_PARAM_INPUT, SQL_CHAR, 2001, 0, STL_FALSE, "HY104", 0, 0, 0, 0 },
        { SQL_PARAM_INPUT, SQL_VARBINARY, 0, 0, STL_FALSE, "HY104", 0, 0, 0, 0 },
        { SQL_PARAM_INPUT, SQL_NUMERIC, 39, 0, STL_FALSE, "HY104", 0, 0, 0, 0 },
        { SQL_PARAM_INPUT, SQL_TIME_TZ, 0, 7, STL_FALSE, "HY104", 0, 0, 0, 0 },
        { SQL_PARAM_INPUT, SQL_TYPE_TIME, 0, -1, STL_FALSE, "HY104", 0, 0, 0, 0 },
        { SQL_PARAM_INPUT, SQL_WVARCHAR, 10, 0, STL_FALSE, "HYC00", 0, 0, 0, 0 },
        { SQL_PARAM_INPUT, SQL_DECIMAL, 10, 0, STL_FALSE, "HYC00", 0, 0, 0, 0 },
    };

    for( const Case & sCase : sCases )
    {
        zldDescRec    sRec;
        stlErrorStack sErrorStack;
        // Five characters of an SQLSTATE and the terminator.
        char          sState[6];

        SCOPED_TRACE( ::testing::Message() << sCase.mSqlType << " size " << sCase.mSize );
        memset( &sRec, 0, sizeof( sRec ) );
        // The direction is no argument of the call below. It has to be in the record beforehand,
        // because the length and the out column size depend on it.
        sRec.mParameterType = sCase.mParamType;
        STL_INIT_ERROR_STACK( &sErrorStack );

        stlStatus sStatus = zldDescSetParameterType( &sRec, sCase.mSqlType, sCase.mSize, sCase.mDigits,
                                                     sCase.mFixed, &sErrorStack );
        if( std::string( sCase.mState ).empty() == false )
        {
            ASSERT_EQ( sStatus, STL_FAILURE );
            stlMakeSqlState( stlGetLastExternalErrorCode( &sErrorStack ), sState );
            EXPECT_STREQ( sState, sCase.mState );
            continue;
        }
        ASSERT_EQ( sStatus, STL_SUCCESS );
        EXPECT_EQ( sRec.mType, sCase.mType );
        EXPECT_EQ( sRec.mConciseType, sCase.mSqlType );
        EXPECT_EQ( sRec.mLength, sCase.mLength );
        EXPECT_EQ( sRec.mOutColumnSize, sCase.mOutColumnSize );
        EXPECT_EQ( sRec.mPrecision, sCase.mPrecision );
        EXPECT_EQ( sRec.mFixedLength, sCase.mFixed );
        // A newly described parameter counts as changed, so that it is not taken for the one
        // described before.
        EXPECT_EQ( sRec.mChanged, STL_TRUE );
    }
}

/*
 * Every field of a descriptor record as the application reads it, with the
 * record's own state behind the fields: what a record held before it was
 * emptied must not show in the one that takes its place.
 */
std::vector<std::string> RecordPicture( SQLHDESC aDesc, SQLSMALLINT aRecNumber )
{
    // Fields that the driver refuses or does not keep may stand in this list too: their return
    // code and SQLSTATE go into the picture, so they only have to behave alike on both records.
    static const SQLSMALLINT sFields[] = {
        SQL_DESC_AUTO_UNIQUE_VALUE, SQL_DESC_BASE_COLUMN_NAME, SQL_DESC_BASE_TABLE_NAME, SQL_DESC_CASE_SENSITIVE,
        SQL_DESC_CATALOG_NAME, SQL_DESC_CONCISE_TYPE, SQL_DESC_DATA_PTR, SQL_DESC_DATETIME_INTERVAL_CODE,
        SQL_DESC_DATETIME_INTERVAL_PRECISION, SQL_DESC_DISPLAY_SIZE, SQL_DESC_FIXED_PREC_SCALE,
        SQL_DESC_INDICATOR_PTR, SQL_DESC_LABEL, SQL_DESC_LENGTH, SQL_DESC_LITERAL_PREFIX, SQL_DESC_LITERAL_SUFFIX,
        SQL_DESC_LOCAL_TYPE_NAME, SQL_DESC_NAME, SQL_DESC_NULLABLE, SQL_DESC_NUM_PREC_RADIX, SQL_DESC_OCTET_LENGTH,
        SQL_DESC_OCTET_LENGTH_PTR, SQL_DESC_PARAMETER_TYPE, SQL_DESC_PRECISION, SQL_DESC_ROWVER, SQL_DESC_SCALE,
        SQL_DESC_SCHEMA_NAME, SQL_DESC_SEARCHABLE, SQL_DESC_TABLE_NAME, SQL_DESC_TYPE, SQL_DESC_TYPE_NAME,
        SQL_DESC_UNNAMED, SQL_DESC_UNSIGNED, SQL_DESC_UPDATABLE, SQL_DESC_CHAR_LENGTH_UNITS,
    };
    std::vector<std::string> sPicture;
    zldDescRec *             sRec = NULL;

    for( SQLSMALLINT sField : sFields )
    {
        unsigned char sValue[64];
        SQLINTEGER    sLength = -7;

        // Every byte starts as a5, so a byte the driver does not write looks the same in both
        // pictures. It also shows how wide a value was: on a little-endian machine a two-byte 1
        // reads "0100a5a5a5a5a5a5".
        memset( sValue, 0xA5, sizeof( sValue ) );
        SQLRETURN sRet = SQLGetDescField( aDesc, aRecNumber, sField, sValue, sizeof( sValue ), &sLength );
        std::string sLine = std::to_string( sField ) + ": " + std::to_string( sRet ) + " " +
                            std::to_string( sLength ) + " " + FirstSqlState( SQL_HANDLE_DESC, aDesc ) + " ";
        if( zldDescIsTextField( sField ) == STL_TRUE )
        {
            // The length is bounded by the buffer because a text field that was refused leaves the
            // a5 bytes there, with no terminator among them.
            sLine += std::string( (char *)sValue, strnlen( (char *)sValue, sizeof( sValue ) ) );
        }
        else
        {
            char sHex[3];
            // Eight bytes cover the widest field that is not a text, a pointer or an SQLLEN on a
            // 64-bit platform. Pointers are compared by value, which works because both statements
            // bind the same static variables.
            for( int i = 0; i < 8; i++ )
            {
                snprintf( sHex, sizeof( sHex ), "%02x", sValue[i] );
                sLine += sHex;
            }
        }
        sPicture.push_back( sLine );
    }

    EXPECT_EQ( zldDescFindRec( (zldDesc *)aDesc, aRecNumber, &sRec ), STL_SUCCESS );
    // The EXPECT above reports a record that was not found but goes on, so the pointer is tested
    // before its fields are read.
    if( sRec != NULL )
    {
        sPicture.push_back( "conversions " + std::to_string( sRec->mSqlToCFunc == zlvInvalidSqlToC ) +
                            std::to_string( sRec->mCToSqlFunc == zlvInvalidCtoSql ) );
        // Only whether each of these is set goes into the picture. Their addresses would differ
        // between two statements even if the records were equal.
        sPicture.push_back( "values " + std::to_string( sRec->mInValueBlock != NULL ) +
                            std::to_string( sRec->mOutValueBlock != NULL ) +
                            std::to_string( sRec->mPutDataPieces != NULL ) +
                            std::to_string( sRec->mPutDataLengths != NULL ) +
                            std::to_string( sRec->mPutDataCapacities != NULL ) );
        sPicture.push_back( "state " + std::to_string( sRec->mChanged ) + " " + std::to_string( sRec->mFixedLength ) +
                            " " + std::to_string( sRec->mOutColumnSize ) );
        // The memory of the record's own region is compared too, so that what an earlier name or
        // value took up does not stay behind unseen.
        sPicture.push_back( "region " + std::to_string( sRec->mRegionMem.mUsedChunkCount ) );
    }

    return sPicture;
}

/*
 * Records emptied by a reset, an unbind or a smaller count are kept and
 * taken again: the records that come back read field for field as those of
 * a statement that never had the first ones.
 */
TEST_F( DescTest, EmptiedRecordsComeBackAsNewOnes )
{
    // These are static for two reasons: the lambdas below can use them without capturing, and both
    // statements bind the same addresses, which RecordPicture compares byte by byte.
    static char        sText[24];
    static SQLLEN      sLength;
    static SQLINTEGER  sNumber;
    static double      sAmount;

    using Step = std::function<void( SQLHSTMT, SQLHDESC aApp, SQLHDESC aImp )>;
    // The steps run in the order fill, empty, refill on the used statement, and refill alone on
    // the fresh one. A refill must therefore not depend on anything the fill has done.
    struct Case
    {
        const char * mName;
        SQLINTEGER   mAppAttr;     // the descriptors compared
        SQLINTEGER   mImpAttr;
        SQLSMALLINT  mRecords;     // of the application descriptor at the end
        Step         mFill;        // on the first statement only
        Step         mEmpty;
        Step         mRefill;      // on both
    };
    const Case sCases[] = {
        { "parameters reset and bound again", SQL_ATTR_APP_PARAM_DESC, SQL_ATTR_IMP_PARAM_DESC, 2,
          []( SQLHSTMT aStmt, SQLHDESC, SQLHDESC aImp ) {
              // The fill leaves as many traces as it can: directions, lengths, an indicator, a
              // name and length units, none of which the refill sets again.
              ASSERT_EQ( SQLBindParameter( aStmt, 1, SQL_PARAM_INPUT_OUTPUT, SQL_C_CHAR, SQL_VARCHAR, 20, 0, sText,
                                           sizeof( sText ), &sLength ), SQL_SUCCESS );
              ASSERT_EQ( SQLBindParameter( aStmt, 2, SQL_PARAM_OUTPUT, SQL_C_DOUBLE, SQL_NUMERIC, 12, 3, &sAmount,
                                           0, &sLength ), SQL_SUCCESS );
              ASSERT_EQ( SQLSetDescField( aImp, 1, SQL_DESC_NAME, (SQLPOINTER)"QUILLPEN", SQL_NTS ), SQL_SUCCESS );
              ASSERT_EQ( SQLSetDescField( aImp, 2, SQL_DESC_CHAR_LENGTH_UNITS, (SQLPOINTER)SQL_CLU_OCTETS, 0 ),
                         SQL_SUCCESS );
          },
          []( SQLHSTMT aStmt, SQLHDESC, SQLHDESC ) { ASSERT_EQ( SQLFreeStmt( aStmt, SQL_RESET_PARAMS ), SQL_SUCCESS ); },
          []( SQLHSTMT aStmt, SQLHDESC, SQLHDESC ) {
              // The refill uses other types and passes NULL for the length pointer, so a &sLength
              // left over from the fill would show as a difference.
              ASSERT_EQ( SQLBindParameter( aStmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &sNumber, 0,
                                           NULL ), SQL_SUCCESS );
              ASSERT_EQ( SQLBindParameter( aStmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_CHAR, 8, 0, sText,
                                           sizeof( sText ), NULL ), SQL_SUCCESS );
          } },
        { "columns unbound and the count raised", SQL_ATTR_APP_ROW_DESC, SQL_ATTR_IMP_PARAM_DESC, 3,
          []( SQLHSTMT aStmt, SQLHDESC aApp, SQLHDESC ) {
              // Binding columns 1 and 3 creates record 2 as well, which stays unbound. The three
              // records come back below without being bound, so every field of theirs must show
              // its default.
              ASSERT_EQ( SQLBindCol( aStmt, 1, SQL_C_CHAR, sText, sizeof( sText ), &sLength ), SQL_SUCCESS );
              ASSERT_EQ( SQLBindCol( aStmt, 3, SQL_C_NUMERIC, &sAmount, sizeof( sAmount ), NULL ), SQL_SUCCESS );
              ASSERT_EQ( SQLSetDescField( aApp, 3, SQL_DESC_SCALE, (SQLPOINTER)4, 0 ), SQL_SUCCESS );
          },
          []( SQLHSTMT aStmt, SQLHDESC, SQLHDESC ) { ASSERT_EQ( SQLFreeStmt( aStmt, SQL_UNBIND ), SQL_SUCCESS ); },
          []( SQLHSTMT, SQLHDESC aApp, SQLHDESC ) {
              ASSERT_EQ( SQLSetDescField( aApp, 0, SQL_DESC_COUNT, (SQLPOINTER)3, 0 ), SQL_SUCCESS );
          } },
        { "count lowered and raised again", SQL_ATTR_APP_PARAM_DESC, SQL_ATTR_IMP_PARAM_DESC, 4,
          []( SQLHSTMT aStmt, SQLHDESC aApp, SQLHDESC aImp ) {
              // Binding parameter 4 alone creates records 1 to 4 on both sides. The two calls
              // after it mark one record between them and the name of the last.
              ASSERT_EQ( SQLBindParameter( aStmt, 4, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 12, 0, sText,
                                           sizeof( sText ), &sLength ), SQL_SUCCESS );
              ASSERT_EQ( SQLSetDescField( aApp, 3, SQL_DESC_OCTET_LENGTH_PTR, &sLength, 0 ), SQL_SUCCESS );
              ASSERT_EQ( SQLSetDescField( aImp, 4, SQL_DESC_NAME, (SQLPOINTER)"INKWELL", SQL_NTS ), SQL_SUCCESS );
          },
          []( SQLHSTMT, SQLHDESC aApp, SQLHDESC aImp ) {
              // The two sides are emptied by different amounts: the application descriptor keeps
              // record 1 and loses 2 to 4, the implementation descriptor loses all four.
              ASSERT_EQ( SQLSetDescField( aApp, 0, SQL_DESC_COUNT, (SQLPOINTER)1, 0 ), SQL_SUCCESS );
              ASSERT_EQ( SQLSetDescField( aImp, 0, SQL_DESC_COUNT, (SQLPOINTER)0, 0 ), SQL_SUCCESS );
          },
          []( SQLHSTMT aStmt, SQLHDESC, SQLHDESC ) {
              // One bind of parameter 4 has to bring back every missing record up to it, 2 to 4 on
              // one side and 1 to 4 on the other.
              ASSERT_EQ( SQLBindParameter( aStmt, 4, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &sAmount, 0,
                                           NULL ), SQL_SUCCESS );
          } },
    };

    for( const Case & sCase : sCases )
    {
        SQLHSTMT sUsed = AllocStmt();
        SQLHSTMT sFresh = AllocStmt();
        // The first index is the statement, 0 for the used and 1 for the fresh one; the second is
        // the side, 0 for the application and 1 for the implementation descriptor.
        SQLHDESC sDescs[2][2];

        SCOPED_TRACE( sCase.mName );
        for( int i = 0; i < 2; i++ )
        {
            SQLHSTMT sStmt = ( i == 0 ) ? sUsed : sFresh;
            ASSERT_EQ( SQLGetStmtAttr( sStmt, sCase.mAppAttr, &sDescs[i][0], 0, NULL ), SQL_SUCCESS );
            ASSERT_EQ( SQLGetStmtAttr( sStmt, sCase.mImpAttr, &sDescs[i][1], 0, NULL ), SQL_SUCCESS );
        }

        sCase.mFill( sUsed, sDescs[0][0], sDescs[0][1] );
        // The address has to be noted before the record is emptied. Afterwards it is only compared
        // and not followed, since the emptied record must not be read.
        zldDescRec * sLast = (zldDescRec *)zllRingGetLast( &( (zldDesc *)sDescs[0][0] )->mRecRing );
        sCase.mEmpty( sUsed, sDescs[0][0], sDescs[0][1] );
        sCase.mRefill( sUsed, sDescs[0][0], sDescs[0][1] );
        // The fresh statement gets the refill only, and so provides the records that the emptied
        // ones must equal.
        sCase.mRefill( sFresh, sDescs[1][0], sDescs[1][1] );

        /* an emptied record was taken again rather than a new one allocated */
        bool         sTakenAgain = false;
        zldDescRec * sRec;
        // The whole ring is searched because the record may come back at another position. In each
        // case the refill makes as many application records as the fill did, so the last one of
        // the fill is needed again.
        ZLL_RING_FOREACH( &( (zldDesc *)sDescs[0][0] )->mRecRing, zldDescRec, sRec )
        {
            sTakenAgain |= ( sRec == sLast );
        }
        EXPECT_TRUE( sTakenAgain );

        for( int sSide = 0; sSide < 2; sSide++ )
        {
            // The counts are compared first, and with an ASSERT, because the loop takes its limit
            // from the used statement and reads the same numbers on the fresh one.
            ASSERT_EQ( ( (zldDesc *)sDescs[0][sSide] )->mCount, ( (zldDesc *)sDescs[1][sSide] )->mCount );
            for( SQLSMALLINT sRecNumber = 1; sRecNumber <= ( (zldDesc *)sDescs[0][sSide] )->mCount; sRecNumber++ )
            {
                SCOPED_TRACE( ::testing::Message() << ( sSide == 0 ? "application" : "implementation" )
                                                   << " record " << sRecNumber );
                EXPECT_EQ( RecordPicture( sDescs[0][sSide], sRecNumber ),
                           RecordPicture( sDescs[1][sSide], sRecNumber ) );
            }
        }
        // This guards the comparison itself: if the refill had created no records, both sides
        // would be equally empty and the loop above would have compared nothing.
        EXPECT_EQ( ( (zldDesc *)sDescs[0][0] )->mCount, sCase.mRecords );

        EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sUsed ), SQL_SUCCESS );
        EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sFresh ), SQL_SUCCESS );
    }
}

#if defined( __SANITIZE_ADDRESS__ )
/* An emptied record waiting to be taken again is out of bounds to a stale pointer, as a freed one was. */
TEST_F( DescTest, AStalePointerIntoAnEmptiedRecordIsCaught )
{
    static char sText[8];
    SQLHSTMT    sStmt = AllocStmt();
    SQLHDESC    sApd;

    ASSERT_EQ( SQLGetStmtAttr( sStmt, SQL_ATTR_APP_PARAM_DESC, &sApd, 0, NULL ), SQL_SUCCESS );
    ASSERT_EQ( SQLBindParameter( sStmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 8, 0, sText, sizeof( sText ),
                                 NULL ), SQL_SUCCESS );
    // Volatile keeps the compiler from dropping the read in the death test, whose value is not
    // used. The address is taken while the record is still bound.
    volatile zldDescRec * sStale = (zldDescRec *)zllRingGetLast( &( (zldDesc *)sApd )->mRecRing );
    ASSERT_NE( sStale, nullptr );
    ASSERT_EQ( SQLFreeStmt( sStmt, SQL_RESET_PARAMS ), SQL_SUCCESS );

    // The read runs in a child process, which AddressSanitizer ends; the test itself goes on. The
    // expected word is "use-after-poison" and not "heap-use-after-free", because the record's
    // memory is kept and only marked as out of bounds.
    EXPECT_DEATH( { (void)sStale->mConciseType; }, "use-after-poison" );

    /* taken again, it is a record like any other */
    ASSERT_EQ( SQLBindParameter( sStmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 8, 0, sText, sizeof( sText ),
                                 NULL ), SQL_SUCCESS );
    // Reading through the old pointer is allowed again and gives the new binding's type, which
    // shows that the same record was taken and its mark removed.
    EXPECT_EQ( sStale->mConciseType, SQL_C_CHAR );
    EXPECT_EQ( SQLFreeHandle( SQL_HANDLE_STMT, sStmt ), SQL_SUCCESS );
}
#endif

TEST_F( DescTest, WideFormsConvertNamesBothWays )
{
    SQLWCHAR    sName[16];
    SQLWCHAR    sShort[4];
    SQLINTEGER  sLength = 0;
    SQLSMALLINT sRecLength = 0;
    // The casts between char16_t and SQLWCHAR in this test need a SQLWCHAR of 16 bits, as the
    // driver manager headers define it by default.
    const char16_t sAmount[] = u"AMOUNT";

    EXPECT_EQ( SQLSetDescFieldW( mIpd, 1, SQL_DESC_NAME, (SQLPOINTER)sAmount, SQL_NTS ), SQL_SUCCESS );
    // The wide call stores the name in the same narrow form as the plain one, so either form of
    // the API can read what the other has set.
    EXPECT_STREQ( Rec( mIpd, 1 )->mName, "AMOUNT" );
    // A negative length other than SQL_NTS, which is -3, is refused.
    EXPECT_EQ( SQLSetDescFieldW( mIpd, 1, SQL_DESC_NAME, (SQLPOINTER)sAmount, -2 ), SQL_ERROR );
    EXPECT_EQ( FirstSqlState( SQL_HANDLE_DESC, mIpd ), "HY090" );

    EXPECT_EQ( SQLGetDescFieldW( mIpd, 1, SQL_DESC_NAME, sName, sizeof( sName ), &sLength ), SQL_SUCCESS );
    EXPECT_EQ( std::u16string( (char16_t *)sName ), u"AMOUNT" );
    // SQLGetDescFieldW counts in bytes: six characters of two bytes are 12. The buffer size is
    // given in bytes as well, hence the sizeof.
    EXPECT_EQ( sLength, 12 );

    // Eight bytes hold three characters and the terminator. The cut falls between whole
    // characters, and the message closes with a wording of its own, "untruncated string value".
    EXPECT_EQ( SQLGetDescFieldW( mIpd, 1, SQL_DESC_NAME, sShort, sizeof( sShort ), &sLength ), SQL_SUCCESS_WITH_INFO );
    EXPECT_EQ( std::u16string( (char16_t *)sShort ), u"AMO" );
    EXPECT_EQ( FirstMessage( SQL_HANDLE_DESC, mIpd ),
               "String data, right truncated : The buffer *ValuePtr was not large enough to return the entire "
               "descriptor field, so the field was truncated.The length of the untruncated string value is "
               "returned in *StringLengthPtr." );

    // SQLGetDescRecW counts in characters instead: the same buffer is passed as 4, and the full
    // length comes back as 6, not 12. Mixing up the two units would overrun the buffer or cut the
    // name too early.
    EXPECT_EQ( SQLGetDescRecW( mIpd, 1, sShort, 4, &sRecLength, NULL, NULL, NULL, NULL, NULL, NULL ),
               SQL_SUCCESS_WITH_INFO );
    EXPECT_EQ( std::u16string( (char16_t *)sShort ), u"AMO" );
    EXPECT_EQ( sRecLength, 6 );
}

} // namespace
