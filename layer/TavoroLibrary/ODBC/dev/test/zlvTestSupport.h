/*
 * zlvTestSupport.h: what the conversion tests share: a connected statement
 * with an ARD record and a value block, one call of a conversion with its
 * outputs, the top SQLSTATE, and Python as the oracle.
 */
#ifndef _ZLV_TEST_SUPPORT_H_
#define _ZLV_TEST_SUPPORT_H_ 1

#include <cstring>
#include <string>
#include <vector>
#include <velTestSupport.h>
#include <zlTestSupport.h>
#include <zlvConvert.h>

namespace zlvtest
{

/* What one call of a conversion left. */
struct Call
{
    stlStatus   mStatus;
    SQLRETURN   mReturn;
    std::string mState;     /* SQLSTATE of the newest entry, "" when none */
    std::string mDetail;
    stlInt32    mCode;
    SQLLEN      mIndicator;
    stlInt64    mOffset;
};

/* The SQLSTATE of the newest entry on the stack, "" when it is empty. */
std::string TopSqlState( const stlErrorStack * aErrorStack );

/*
 * Calls aFunc on a fresh error stack with StrLen_or_Ind at -999 and the
 * return code at 77, so that an output left unwritten shows.
 */
Call RunSqlToC( zlvSqlToCFunc       aFunc,
                SQLHSTMT            aStmt,
                zlcValueBlockNode * aValueBlock,
                dtlDataValue      * aValue,
                stlInt64          * aOffset,
                void              * aTarget,
                zldDescRec        * aArd,
                zldDescRec        * aIpd );

/* Lower-case hexadecimal digits of the bytes. */
std::string Hex( const void * aBytes, size_t aLength );
/* Hex text (two digits a byte, either case) back to its bytes. */
std::string FromHex( const std::string & aHex );

/* The val bytes of a SQL_NUMERIC_STRUCT as a decimal number. */
std::string ValText( const SQL_NUMERIC_STRUCT & aNumeric );

/* UTF-16 units of ASCII text as narrow characters: aUnits of them, or up to the zero unit. */
std::string Narrow( const SQLWCHAR * aText, size_t aUnits );
std::string Narrow( const SQLWCHAR * aText );

/* What Python prints for the script (with its error output when aWithErrors). */
using veltest::RunPython;

/* Lines split at '|'. */
std::vector<std::vector<std::string>> SplitRows( const std::string & aText );

/*
 * A connected statement, a zeroed ARD record and a zeroed value block
 * hung on a node, for the conversions' aValueBlock.
 */
class ConvertFixture : public zltest::ConnectedFixture
{
protected:
    void SetUp() override
    {
        zltest::ConnectedFixture::SetUp();
        std::memset( &mArd, 0x00, sizeof( mArd ) );
        std::memset( &mBlock, 0x00, sizeof( mBlock ) );
        mNode.mBlock = &mBlock;
        mNode.mNext = NULL;
    }

    zldDescRec        mArd;
    zlcValueBlock     mBlock;
    zlcValueBlockNode mNode;
    dtlDataValue      mValue;
};

/*
 * An application-to-server conversion against a value buffer of the
 * server type of an IPD record: the fixture's IPD describes the
 * parameter, Run fills mOut, Text shows it as the server's text.
 */
class CToSqlFixture : public zltest::ConnectedFixture
{
protected:
    void SetUp() override;

    /* The IPD of aSqlType; the octet length is the value buffer's size. */
    void SetIpd( SQLSMALLINT aSqlType,
                 stlInt64    aLength = 0,
                 stlInt16    aPrecision = 0,
                 stlInt16    aScale = 0,
                 stlInt32    aLeadingPrecision = 0 );

    /* Calls aFunc on a fresh error stack; mOut keeps the value it left. */
    Call Run( zlvCToSqlFunc aFunc, void * aValue, SQLLEN * aIndicator );

    /* mOut as the data-type layer writes it as text ("" on failure). */
    std::string Text();

    /* The bytes of mOut. */
    std::string Bytes() const;

    zldDescRec           mApd;
    zldDescRec           mIpd;
    dtlDataValue         mOut;
    std::vector<stlUInt8> mBuffer;
};

} // namespace zlvtest

#endif /* _ZLV_TEST_SUPPORT_H_ */
