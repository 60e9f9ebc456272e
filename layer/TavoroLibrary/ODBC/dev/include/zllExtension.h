/*
 * zllExtension.h: what the driver offers beyond ODBC 3.52: its connection,
 * statement and descriptor attributes, its C and SQL types with their
 * application structures, and the X/Open XA switch.
 */
#ifndef _ZLL_EXTENSION_H_
#define _ZLL_EXTENSION_H_ 1

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>
#include <dtlDef.h>

/*
 * Connection attributes
 */
#define SQL_ATTR_CHARACTER_SET                    16385  /* client character set name */
#define SQL_ATTR_DATABASE_CHARACTER_SET           16386  /* read only */
#define SQL_ATTR_TIMEZONE                         16387  /* "+09:00" */
#define SQL_ATTR_DATE_FORMAT                      16388
#define SQL_ATTR_TIME_FORMAT                      16389
#define SQL_ATTR_TIME_WITH_TIMEZONE_FORMAT        16390
#define SQL_ATTR_TIMESTAMP_FORMAT                 16391
#define SQL_ATTR_TIMESTAMP_WITH_TIMEZONE_FORMAT   16392
#define SQL_ATTR_LINK_KIND                        16393  /* read only: 1 once connected over a socket */
#define SQL_ATTR_CHANGE_PASSWORD                  16394  /* write only: password change at the next connect */
#define SQL_ATTR_LOCATION_STRING                  16395  /* read only: the locator data source as KEY=VALUE; */

/*
 * Statement attributes
 */
#define SQL_ATTR_AUTOTRACE                        16385  /* 0 off, 1 plan, 2 verbose plan, 3 plan only */
#define SQL_ATTR_EXPLAIN_PLAN_TEXT                16386  /* read only */
#define SQL_ATTR_ATOMIC_EXECUTION                 16387
#define SQL_ATTR_PREFETCH_ROWS                    16388
#define SQL_ATTR_CURSOR_HOLDABLE                  (-3)

#define SQL_AUTOTRACE_OFF                         0
#define SQL_AUTOTRACE_ON                          1
#define SQL_AUTOTRACE_VERBOSE                     2
#define SQL_AUTOTRACE_TRACEONLY                   3

#define SQL_ATOMIC_EXECUTION_OFF                  0
#define SQL_ATOMIC_EXECUTION_ON                   1

#define SQL_NONHOLDABLE                           0
#define SQL_HOLDABLE                              1

/*
 * Descriptor field
 */
#define SQL_DESC_CHAR_LENGTH_UNITS                16385

#define SQL_CLU_NONE                              0
#define SQL_CLU_CHARACTERS                        1
#define SQL_CLU_OCTETS                            2

/*
 * SQL types
 */
#define SQL_BOOLEAN                               16
#define SQL_TIME_TZ                               94   /* TIME WITH TIME ZONE */
#define SQL_TIMESTAMP_TZ                          95   /* TIMESTAMP WITH TIME ZONE */
#define SQL_ROWID                                 (-101)

/*
 * C types
 */
#define SQL_C_BOOLEAN                             SQL_BOOLEAN
#define SQL_C_TIME_TZ                             SQL_TIME_TZ
#define SQL_C_TIMESTAMP_TZ                        SQL_TIMESTAMP_TZ
#define SQL_C_LONGVARCHAR                         SQL_LONGVARCHAR      /* -1 */
#define SQL_C_LONGVARBINARY                       SQL_LONGVARBINARY    /* -4 */

/* Both zone fields carry the sign of the offset: -05:30 is -5 and -30. */
typedef struct tagSQL_TIME_TZ_STRUCT
{
    SQLUSMALLINT hour;
    SQLUSMALLINT minute;
    SQLUSMALLINT second;
    SQLUINTEGER  fraction;         /* nanoseconds */
    SQLSMALLINT  timezone_hour;
    SQLSMALLINT  timezone_minute;
} SQL_TIME_TZ_STRUCT;

typedef struct tagSQL_TIMESTAMP_TZ_STRUCT
{
    SQLSMALLINT  year;
    SQLUSMALLINT month;
    SQLUSMALLINT day;
    SQLUSMALLINT hour;
    SQLUSMALLINT minute;
    SQLUSMALLINT second;
    SQLUINTEGER  fraction;         /* nanoseconds */
    SQLSMALLINT  timezone_hour;
    SQLSMALLINT  timezone_minute;
} SQL_TIMESTAMP_TZ_STRUCT;

/* The data pointer of a SQL_C_LONGVARCHAR or SQL_C_LONGVARBINARY binding points here. */
typedef struct tagSQL_LONG_VARYING_BUFFER
{
    SQLLEN   len;
    SQLCHAR * arr;
} SQL_LONG_VARYING_BUFFER;

static_assert( sizeof( SQL_TIME_TZ_STRUCT ) == 16 );
static_assert( offsetof( SQL_TIME_TZ_STRUCT, fraction ) == 8 );
static_assert( sizeof( SQL_TIMESTAMP_TZ_STRUCT ) == 20 );
static_assert( offsetof( SQL_TIMESTAMP_TZ_STRUCT, fraction ) == 12 );
static_assert( sizeof( SQL_LONG_VARYING_BUFFER ) == 16 );

/*
 * X/Open XA
 */
#define RMNAMESZ       32

#define TMNOFLAGS      0x00000000L
#define TMREGISTER     0x00000001L
#define TMNOMIGRATE    0x00000002L
#define TMUSEASYNC     0x00000004L
#define TMASYNC        0x80000000L
#define TMONEPHASE     0x40000000L
#define TMFAIL         0x20000000L
#define TMNOWAIT       0x10000000L
#define TMRESUME       0x08000000L
#define TMSUCCESS      0x04000000L
#define TMSUSPEND      0x02000000L
#define TMSTARTRSCAN   0x01000000L
#define TMENDRSCAN     0x00800000L
#define TMMULTIPLE     0x00400000L
#define TMJOIN         0x00200000L
#define TMMIGRATE      0x00100000L

#define XA_RBBASE      100
#define XA_RBROLLBACK  XA_RBBASE
#define XA_RBCOMMFAIL  ( XA_RBBASE + 1 )
#define XA_RBDEADLOCK  ( XA_RBBASE + 2 )
#define XA_RBINTEGRITY ( XA_RBBASE + 3 )
#define XA_RBOTHER     ( XA_RBBASE + 4 )
#define XA_RBPROTO     ( XA_RBBASE + 5 )
#define XA_RBTIMEOUT   ( XA_RBBASE + 6 )
#define XA_RBTRANSIENT ( XA_RBBASE + 7 )
#define XA_RBEND       XA_RBTRANSIENT
#define XA_NOMIGRATE   9
#define XA_HEURHAZ     8
#define XA_HEURCOM     7
#define XA_HEURRB      6
#define XA_HEURMIX     5
#define XA_RETRY       4
#define XA_RDONLY      3
#define XA_OK          0
#define XAER_ASYNC     (-2)
#define XAER_RMERR     (-3)
#define XAER_NOTA      (-4)
#define XAER_INVAL     (-5)
#define XAER_PROTO     (-6)
#define XAER_RMFAIL    (-7)
#define XAER_DUPID     (-8)
#define XAER_OUTSIDE   (-9)

struct xa_switch_t
{
    char name[RMNAMESZ];
    long flags;
    long version;
    int (*xa_open_entry)( char * aXaInfo, int aRmId, long aFlags );
    int (*xa_close_entry)( char * aXaInfo, int aRmId, long aFlags );
    int (*xa_start_entry)( XID * aXid, int aRmId, long aFlags );
    int (*xa_end_entry)( XID * aXid, int aRmId, long aFlags );
    int (*xa_rollback_entry)( XID * aXid, int aRmId, long aFlags );
    int (*xa_prepare_entry)( XID * aXid, int aRmId, long aFlags );
    int (*xa_commit_entry)( XID * aXid, int aRmId, long aFlags );
    int (*xa_recover_entry)( XID * aXids, long aCount, int aRmId, long aFlags );
    int (*xa_forget_entry)( XID * aXid, int aRmId, long aFlags );
    int (*xa_complete_entry)( int * aHandle, int * aRetVal, int aRmId, long aFlags );
};

/*
 * The driver's switch, and the connection xa_open made for the calling
 * thread and a resource manager id (NULL when there is none).
 */
#ifdef __cplusplus
extern "C" {
#endif
extern struct xa_switch_t vellumbase_xa_switch;
struct xa_switch_t * SQL_API SQLGetXaSwitch( void );
SQLHDBC SQL_API SQLGetXaConnectionHandle( SQLINTEGER * aRmId );
#ifdef __cplusplus
}
#endif

/*
 * Bulk import and export entries.  No loader of the system uses them: the
 * import execution always fails with IM001; the export fetch returns
 * SQL_NO_DATA after the last row and otherwise moves the rowset on and
 * fails with IM001.
 */
#ifdef __cplusplus
extern "C" {
#endif
SQLRETURN SQL_API zllExecute4Imp( SQLHSTMT StatementHandle, SQLSMALLINT aValue16, SQLBIGINT aValue64 );
SQLRETURN SQL_API zllFetch4Exp( SQLHSTMT StatementHandle );
#ifdef __cplusplus
}
#endif

/*
 * SQLDescribeParam's values together with the parameter's direction as
 * the server reports it (SQL_PARAM_INPUT, SQL_PARAM_INPUT_OUTPUT or
 * SQL_PARAM_OUTPUT), for a prepared statement not yet executed.  No
 * caller of the system uses it; like the bulk entries it is not exported
 * from the shared library.
 */
#ifdef __cplusplus
extern "C" {
#endif
SQLRETURN SQL_API zllExtendedDescribeParam( SQLHSTMT       StatementHandle,
                                            SQLUSMALLINT   ParameterNumber,
                                            SQLSMALLINT  * InputOutputTypePtr,
                                            SQLSMALLINT  * DataTypePtr,
                                            SQLULEN      * ParameterSizePtr,
                                            SQLSMALLINT  * DecimalDigitsPtr,
                                            SQLSMALLINT  * NullablePtr );
#ifdef __cplusplus
}
#endif

#endif /* _ZLL_EXTENSION_H_ */
