/*
 * zlcdDesc.cpp: the result description round trip.
 */
#include <zlDef.h>
#include <zlcd.h>

/* Reading the columns' descriptions comes with the result description of statements. */
stlStatus zlcdDescBuildResult( zlcDbc * aDbc, zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    (void)aDbc;
    (void)aStmt;

    stlPushError( STL_ERROR_LEVEL_ABORT,
                  ZLE_ERRCODE_DRIVER_NOT_SUPPORT_FUNCTION,
                  "The result description of the statement is not available.",
                  aErrorStack );

    return STL_FAILURE;
}
