/*
 * zls.h: statement handles: allocation, release, closing and resetting,
 * and statement attributes.
 */
#ifndef _ZLS_H_
#define _ZLS_H_ 1

#include <zlDef.h>

stlStatus zlsAlloc( zlcDbc * aDbc, zlsStmt ** aStmt, stlErrorStack * aErrorStack );
stlStatus zlsFree( zlsStmt * aStmt, stlBool aSkipServer, stlErrorStack * aErrorStack );
stlStatus zlsClear( zlsStmt * aStmt, SQLUSMALLINT aOption, stlErrorStack * aErrorStack );

stlStatus zlsSetAttr( zlsStmt       * aStmt,
                      SQLINTEGER      aAttribute,
                      SQLPOINTER      aValue,
                      SQLINTEGER      aStringLength,
                      stlBool       * aWithInfo,
                      stlErrorStack * aErrorStack );
stlStatus zlsGetAttr( zlsStmt       * aStmt,
                      SQLINTEGER      aAttribute,
                      SQLPOINTER      aValue,
                      SQLINTEGER      aBufferLength,
                      SQLINTEGER    * aStringLength,
                      stlErrorStack * aErrorStack );

stlStatus zlsGetAttrW( zlsStmt       * aStmt,
                       SQLINTEGER      aAttribute,
                       SQLPOINTER      aValue,
                       SQLINTEGER      aBufferLength,
                       SQLINTEGER    * aStringLength,
                       stlErrorStack * aErrorStack );

/* Re-establishes a statement on the session a failover has just opened. */
stlStatus zlsFailover( zlsStmt * aStmt, stlErrorStack * aErrorStack );

/*
 * What holds of a live statement between calls: its marker, its
 * connection, a state from 1 to 12, the implicit descriptors in place and
 * owned by it, and during data at execution a saved state to go back to.
 * The calls that change the state assert it on entry and on exit, in the
 * builds that run self-checks.
 */
stlBool zlsCheckStmtInvariant( const zlsStmt * aStmt );

class zlsStmtInvariantGuard
{
public:
    explicit zlsStmtInvariantGuard( const zlsStmt * aStmt ) : mStmt( aStmt )
    {
        ZLL_SELF_CHECK( zlsCheckStmtInvariant( mStmt ) == STL_TRUE );
    }
    ~zlsStmtInvariantGuard() { ZLL_SELF_CHECK( zlsCheckStmtInvariant( mStmt ) == STL_TRUE ); }
    zlsStmtInvariantGuard( const zlsStmtInvariantGuard & ) = delete;
    zlsStmtInvariantGuard & operator=( const zlsStmtInvariantGuard & ) = delete;
private:
    const zlsStmt * mStmt;
};

/*
 * The statement's reports (zlsReports): what other calls found out for
 * its next calls.  A CloseCursor's refused records wait as warnings; a
 * failover's word waits for the next call the state refuses, and is
 * forgotten when the statement prepares, executes or closes again.
 */
void      zlsHoldWarnings( zlsStmt * aStmt, stlErrorStack * aRecords );
void      zlsNoteFailover( zlsStmt * aStmt, stlInt32 aErrorCode, stlInt32 aKind );
void      zlsForgetFailover( zlsStmt * aStmt );

/* Whether any statement of the connection has an open cursor (states 5 to 7). */
stlBool zlsHasOpenCursor( zlcDbc * aDbc );

#endif /* _ZLS_H_ */
