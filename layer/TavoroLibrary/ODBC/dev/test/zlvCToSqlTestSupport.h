/*
 * zlvCToSqlTestSupport.h: a connected statement with an APD and an IPD
 * record and a value buffer, for calling the application-to-server
 * conversions directly and reading back what they stored.
 */
#ifndef _ZLV_C_TO_SQL_TEST_SUPPORT_H_
#define _ZLV_C_TO_SQL_TEST_SUPPORT_H_ 1

#include <cstring>
#include <string>
#include <zlvTestSupport.h>
#include <dtl.h>

namespace zlvtest
{

/* What one call left: status, SQLSTATE and detail of the newest error, and the value's text. */
struct CToSqlCall
{
    stlStatus   mStatus;
    std::string mState;
    std::string mDetail;
    stlBool     mWithInfo;
};

class CToSqlFixture : public ConvertFixture
{
protected:
    void SetUp() override
    {
        ConvertFixture::SetUp();
        mStatement = (zlsStmt *)mStmt;
        std::memset( &mApd, 0x00, sizeof( mApd ) );
        std::memset( &mIpd, 0x00, sizeof( mIpd ) );
        STL_INIT_ERROR_STACK( &mErrors );
        ASSERT_EQ( stlCreateRegionAllocator( &mIpd.mRegionMem, 4096, 4096, &mErrors ), STL_SUCCESS );
        mIpd.mOctetLength = sizeof( mBuffer );
        mIpd.mLength = sizeof( mBuffer );
        mIpd.mPrecision = 6;
        mIpd.mDatetimeIntervalPrecision = 6;
    }

    void TearDown() override
    {
        (void)stlDestroyRegionAllocator( &mIpd.mRegionMem );
        ConvertFixture::TearDown();
    }

    /* Calls the member into a fresh value of the type, its buffer marked so that a short write shows. */
    CToSqlCall Run( zlvCToSqlFunc aFunc, void * aSource, dtlDataType aType, SQLLEN * aIndicator = NULL )
    {
        CToSqlCall sCall;

        std::memset( mBuffer, 0x5A, sizeof( mBuffer ) );
        mValue.mType = aType;
        mValue.mBufferSize = sizeof( mBuffer );
        mValue.mLength = -1;
        mValue.mValue = mBuffer;
        sCall.mWithInfo = STL_FALSE;
        STL_INIT_ERROR_STACK( &mErrors );
        sCall.mStatus = aFunc( mStatement, aSource, aIndicator, &mApd, &mIpd, &mValue, &sCall.mWithInfo,
                               &mErrors );
        sCall.mState = TopSqlState( &mErrors );
        if( mErrors.mTop >= 0 )
        {
            sCall.mDetail = mErrors.mErrorData[STL_MIN( mErrors.mTop, STL_ERROR_STACK_DEPTH - 1 )].mDetailErrorMessage;
        }
        return sCall;
    }

    /* The stored value as the data-type layer renders it ("?" when it cannot). */
    std::string Text( stlInt64 aPrecision = DTL_NOT_APPLICABLE, stlInt64 aScale = DTL_NOT_APPLICABLE )
    {
        stlChar       sText[256];
        stlInt64      sLength = 0;
        stlErrorStack sErrors;

        STL_INIT_ERROR_STACK( &sErrors );
        if( dtlToStringDataValue( &mValue, aPrecision, aScale, sizeof( sText ) - 1, sText, &sLength,
                                  &mStatement->mDbc->mClientFuncVector, mStatement, &sErrors ) != STL_SUCCESS )
        {
            return "?";
        }
        return std::string( sText, (size_t)sLength );
    }

    /* The stored bytes as they are. */
    std::string Bytes() const
    {
        return ( mValue.mLength < 0 ) ? std::string( "<unset>" ) :
            std::string( (const char *)mValue.mValue, (size_t)mValue.mLength );
    }

    zlsStmt       * mStatement = NULL;
    zldDescRec      mApd;
    zldDescRec      mIpd;
    stlErrorStack   mErrors;
    stlChar         mBuffer[256];
};

} // namespace zlvtest

#endif /* _ZLV_C_TO_SQL_TEST_SUPPORT_H_ */
