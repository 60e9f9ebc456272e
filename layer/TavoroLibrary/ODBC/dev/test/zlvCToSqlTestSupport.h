/*
 * zlvCToSqlTestSupport.h: the application-to-server fixture with the
 * server type of the value chosen per case, for tables whose rows name
 * the member and the type it fills.
 */
#ifndef _ZLV_C_TO_SQL_TEST_SUPPORT_H_
#define _ZLV_C_TO_SQL_TEST_SUPPORT_H_ 1

#include <zlvTestSupport.h>
#include <dtl.h>

namespace zlvtest
{

class TypedCToSqlFixture : public CToSqlFixture
{
protected:
    zlsStmt * Statement()
    {
        return (zlsStmt *)mStmt;
    }

    /* Run into a value of aType; the IPD fields are the caller's. */
    Call RunAs( zlvCToSqlFunc aFunc, void * aSource, dtlDataType aType, SQLLEN * aIndicator = NULL )
    {
        mOut.mType = aType;
        return Run( aFunc, aSource, aIndicator );
    }
};

} // namespace zlvtest

#endif /* _ZLV_C_TO_SQL_TEST_SUPPORT_H_ */
