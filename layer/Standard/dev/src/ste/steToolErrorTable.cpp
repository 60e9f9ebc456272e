/*
 * steToolErrorTable.cpp: messages of the SQL tool velsql (codes 40000..40071).
 *
 * Rows that nothing raises any more (40012, 40022, 40060) keep their place
 * so that every code keeps its row.
 */
#include <stlError.h>
#include <steSqlState.h>
#include <steErrorTables.h>

// Maps each velsql error code to an SQLSTATE and a message text. A record holds no code, so
// position alone ties the two: the row index is the code minus 40000, and 40016 is row 16, the
// deadlock text under SQLSTATE 40001. A new message therefore goes just before the closing row,
// whose NULL text marks the end; a row inserted higher up would shift every later code. The %s and
// %d marks fix the number, order and type of the arguments: 40045 takes two integers, 40071 an
// integer and then two strings. Rewording a text must keep them.
const stlErrorRecord gSteVelSqlErrorTable[] =
{
    { STE_SQLSTATE_42000,  "syntax error" },  /* 40000 */
    { STE_SQLSTATE_0A000,  "feature not supported" },  /* 40001 */
    { STE_SQLSTATE_HY000,  "Bind variable \"%s\" not declared" },  /* 40002 */
    { STE_SQLSTATE_42000,  "\"%s\": table or view does not exist." },  /* 40003 */
    { STE_SQLSTATE_42000,  "\"%s\": index does not exist." },  /* 40004 */
    { STE_SQLSTATE_RD000,  "Service is not available." },  /* 40005 */
    { STE_SQLSTATE_RD000,  "Statement did not prepared." },  /* 40006 */
    { STE_SQLSTATE_42000,  "'%s': duplicate statement" },  /* 40007 */
    { STE_SQLSTATE_42000,  "'%s': statement does not exist" },  /* 40008 */
    { STE_SQLSTATE_42000,  "'%s': statement is not prepared" },  /* 40009 */
    { STE_SQLSTATE_42000,  "insufficient privileges" },  /* 40010 */
    { STE_SQLSTATE_42000,  "driver does not support %s function" },  /* 40011 */
    { STE_SQLSTATE_42000,  "invalid ojbect for describe" },  /* 40012 */
    { STE_SQLSTATE_42000,  "driver does not support the requested connection mode( %s )" },  /* 40013 */
    { STE_SQLSTATE_40000,  "the rollback was caused by an unspecified reason" },  /* 40014 */
    { STE_SQLSTATE_40000,  "the rollback was caused by a communication failure" },  /* 40015 */
    { STE_SQLSTATE_40001,  "a deadlock was detected" },  /* 40016 */
    { STE_SQLSTATE_40002,  "a condition that violates the integrity of the resources was detected" },  /* 40017 */
    { STE_SQLSTATE_40000,  "the resource manager rolled back the transaction branch for a reason not on this list" },  /* 40018 */
    { STE_SQLSTATE_HY000,  "a protocol error occurred in the resource manager" },  /* 40019 */
    { STE_SQLSTATE_HY000,  "a transaction branch took too long" },  /* 40020 */
    { STE_SQLSTATE_HY000,  "may retry the transaction branch" },  /* 40021 */
    { STE_SQLSTATE_HY000,  "the inclusive upper bound of the rollback codes" },  /* 40022 */
    { STE_SQLSTATE_HY000,  "resumption must occur where suspension occurred" },  /* 40023 */
    { STE_SQLSTATE_HY000,  "the transaction branch may have been heuristically completed" },  /* 40024 */
    { STE_SQLSTATE_HY000,  "the transaction branch has been heuristically committed" },  /* 40025 */
    { STE_SQLSTATE_HY000,  "the transaction branch has been heuristically rolled back" },  /* 40026 */
    { STE_SQLSTATE_HY000,  "the transaction branch has been heuristically committed and rolled back" },  /* 40027 */
    { STE_SQLSTATE_HY000,  "routine returned with no effect and may be re-issued" },  /* 40028 */
    { STE_SQLSTATE_HY000,  "the transaction branch was read-only and has been committed" },  /* 40029 */
    { STE_SQLSTATE_HY000,  "asynchronous operation already outstanding" },  /* 40030 */
    { STE_SQLSTATE_HY000,  "a resource manager error occurred in the transaction branch" },  /* 40031 */
    { STE_SQLSTATE_HY000,  "the XID is not valid" },  /* 40032 */
    { STE_SQLSTATE_HY000,  "invalid arguments were given" },  /* 40033 */
    { STE_SQLSTATE_HY000,  "routine invoked in an improper context" },  /* 40034 */
    { STE_SQLSTATE_HY000,  "resource manager unavailable" },  /* 40035 */
    { STE_SQLSTATE_HY000,  "the XID already exists" },  /* 40036 */
    { STE_SQLSTATE_HY000,  "resource manager doing work outside transaction" },  /* 40037 */
    { STE_SQLSTATE_HY000,  "unknown xa error" },  /* 40038 */
    { STE_SQLSTATE_HY000,  "marked the transaction branch rollback-only for unspecified reason" },  /* 40039 */
    { STE_SQLSTATE_HY000,  "cannot open the resource" },  /* 40040 */
    { STE_SQLSTATE_HY000,  "cannot close the resource" },  /* 40041 */
    { STE_SQLSTATE_HY000,  "the sql is empty" },  /* 40042 */
    { STE_SQLSTATE_HY000,  "invalid host variable type" },  /* 40043 */
    { STE_SQLSTATE_08003,  "connection does not exist" },  /* 40044 */
    { STE_SQLSTATE_HY000,  "invalid NUMSIZE value: NUMSIZE must be between %d and %d" },  /* 40045 */
    { STE_SQLSTATE_HY000,  "invalid PAGESIZE value: PAGESIZE must be between %d and %d" },  /* 40046 */
    { STE_SQLSTATE_HY000,  "invalid LINESIZE value: LINESIZE must be between %d and %d" },  /* 40047 */
    { STE_SQLSTATE_HY000,  "invalid COLSIZE value: COLSIZE must be between %d and %d" },  /* 40048 */
    { STE_SQLSTATE_HY000,  "invalid HISTORY value: HISTORY must be less equal than %d" },  /* 40049 */
    { STE_SQLSTATE_HY000,  "invalid DDLSIZE value: DDLSIZE must be between %d and %d" },  /* 40050 */
    { STE_SQLSTATE_HY000,  "invalid object identifier" },  /* 40051 */
    { STE_SQLSTATE_HY000,  "not enough DDLSIZE. \nuse command: \\set ddlsize {n}" },  /* 40052 */
    { STE_SQLSTATE_HY000,  "confirmation password mismatch" },  /* 40053 */
    { STE_SQLSTATE_HY000,  "invalid locator ini property - '%s'" },  /* 40054 */
    { STE_SQLSTATE_HY000,  "not exist member '%s' in file - '%s' " },  /* 40055 */
    { STE_SQLSTATE_HY000,  "some of nodes were failed to startup" },  /* 40056 */
    { STE_SQLSTATE_HY000,  "not specified valid location information" },  /* 40057 */
    { STE_SQLSTATE_HY000,  "some of nodes were failed to shutdown" },  /* 40058 */
    { STE_SQLSTATE_HY000,  "failied to connect to original driver node '%s' after startup" },  /* 40059 */
    { STE_SQLSTATE_HY000,  "cannot execute 'cstartup' or 'cshutdown' command in DA mode" },  /* 40060 */
    { STE_SQLSTATE_HY000,  "currently connected node is inactive" },  /* 40061 */
    { STE_SQLSTATE_HY000,  "member '%s' was not reached and took no part" },  /* 40062 */
    { STE_SQLSTATE_HY000,  "no row answered the query of %s" },  /* 40063 */
    { STE_SQLSTATE_HY000,  "tool command line is too long: a line holds at most %d bytes" },  /* 40064 */
    { STE_SQLSTATE_HY000,  "invalid connection string: %s" },  /* 40065 */
    { STE_SQLSTATE_HY000,  "Bind variable name \"%s\" is too long: a name holds at most %d bytes" },  /* 40066 */
    { STE_SQLSTATE_HY000,  "password in %s is too long: it holds at most %d bytes" },  /* 40067 */
    { STE_SQLSTATE_HY000,  "line %d of the input holds a NUL byte: the command it is part of is not run" },  /* 40068 */
    { STE_SQLSTATE_42000,  "unterminated comment at line %d: the input ends inside it and the command is not run" },  /* 40069 */
    { STE_SQLSTATE_HY000,  "invalid XA RECOVER count: the count must be between %d and %d" },  /* 40070 */
    { STE_SQLSTATE_42000,  "unterminated command at line %d%s: the input ends %s and the command is not run" },  /* 40071 */
    { 0, NULL }
};
