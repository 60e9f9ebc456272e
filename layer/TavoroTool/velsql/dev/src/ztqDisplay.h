/*
 * ztqDisplay.h: the tool's output functions (silent mode, the empty line
 * before a command's first output, spool, colour), error-stack printing,
 * result columns, row formatting and table printing.
 */
#ifndef _ZTQ_DISPLAY_H_
#define _ZTQ_DISPLAY_H_ 1

#include <stl.h>
#include <dtl.h>
#include <sql.h>
#include <sqlext.h>

/*
 * One printed column: a result column, an OUT parameter or a column of a
 * listing the tool builds itself.
 */
/* a label of the dictionary's longest name (128 bytes) shown escaped, 4 bytes a byte */
#define ZTQ_MAX_COLUMN_NAME        ( 4 * 128 + 1 )
#define ZTQ_COLUMN_FORMAT_SIZE     64

#define ZTQ_ALIGN_LEFT             1
#define ZTQ_ALIGN_RIGHT            2

#define ZTQ_NULL_STRING            "null"
#define ZTQ_NULL_STRING_LENGTH     4

/* Datetime kinds: a DATE column, another DATE or TIMESTAMP column, anything else. */
#define ZTQ_DATETIME_KIND_DATE       DTL_TYPE_DATE
#define ZTQ_DATETIME_KIND_TIMESTAMP  DTL_TYPE_TIMESTAMP
#define ZTQ_DATETIME_KIND_NONE       DTL_TYPE_MAX

/* Cell sizes of the types whose text the tool makes itself. */
#define ZTQ_NUMBER_CELL_SIZE         51
#define ZTQ_DATETIME_CELL_SIZE       561
#define ZTQ_YEAR_MONTH_CELL_SIZE     11
#define ZTQ_DAY_SECOND_CELL_SIZE     24

/* Rendering buffer of a datetime or interval value. */
#define ZTQ_DATETIME_STRING_SIZE     560

/* A vertical-mode row prints each column name right-aligned in this width. */
#define ZTQ_VERTICAL_NAME_WIDTH      24

typedef struct ztqTargetColumn
{
    stlChar    mName[ZTQ_MAX_COLUMN_NAME];
    stlChar    mFormat[ZTQ_COLUMN_FORMAT_SIZE];
    stlInt64   mBufferSize;
    stlChar  * mValueBuf;
    stlInt16   mSqlType;
    SQLLEN     mIndicator;
    stlInt16   mAlign;
    stlInt32   mDateTimeKind;
    stlInt32   mLeadingPrecision;
    stlInt16   mSecondPrecision;
    /*
     * A result column is fetched a rowset at a time into cells set by
     * ztqBuildTargetColumns: row r's value at mFetchCells + r * mFetchCellSize,
     * its length at mFetchIndicators[r].  mValueBuf and mIndicator above are
     * the row being formatted (ztqSetFetchedRow); other columns leave these NULL.
     */
    stlChar  * mFetchCells;
    stlInt64   mFetchCellSize;
    SQLLEN   * mFetchIndicators;
} ztqTargetColumn;

/* The fetch cells of a rowset are kept within this many bytes (at least one row). */
#define ZTQ_FETCH_BUFFER_SIZE        ( 512 * 1024 )

/* One column of a page of formatted rows. */
typedef struct ztqRowBufferColumn
{
    ztqTargetColumn  * mTargetColumn;
    stlInt32           mCellSize;
    stlInt32           mDisplayWidth;
    stlInt32           mNameWidth;      /* the column name's cells on the screen */
    stlInt32           mPageLines;
    stlInt32           mRowLines;
    stlChar         ** mCells;
} ztqRowBufferColumn;

typedef struct ztqRowBuffer
{
    stlInt32             mColumnCount;
    stlInt32             mRowCapacity;
    ztqRowBufferColumn * mColumns;
} ztqRowBuffer;

/*
 * Output state
 */
#define ZTQ_SPOOL_BUFFER_UNIT      8192

/* Spool modes of the \spool command. */
#define ZTQ_SPOOL_MODE_CREATE      0
#define ZTQ_SPOOL_MODE_REPLACE     1
#define ZTQ_SPOOL_MODE_APPEND      2
#define ZTQ_SPOOL_MODE_OFF         3
#define ZTQ_SPOOL_MODE_SHOW        4
#define ZTQ_SPOOL_MODE_MAX         5

typedef stlStatus (*ztqSpoolCmdFunc)( const stlChar * aPath,
                                      stlInt32        aMode,
                                      stlErrorStack * aErrorStack );

extern stlInt32        gZtqPrintTryCount;
extern stlPaintAttr    gZtqRowPaintAttr[2];
extern stlPaintAttr    gZtqHeaderPaintAttr;
extern stlPaintAttr    gZtqErrorPaintAttr;

extern stlBool         gZtqSpoolOn;
extern stlFile         gZtqSpoolFileHandle;
extern stlChar         gZtqSpoolFilePath[STL_MAX_FILE_PATH_LENGTH];
extern ztqSpoolCmdFunc gZtqSpoolCmdFunc[ZTQ_SPOOL_MODE_MAX];

/*
 * Output functions
 */
stlInt32 ztqPrintf( const stlChar * aFormat, ... ) STL_PRINTF_FORMAT( 1, 2 );
stlInt32 ztqPaintf( const stlPaintAttr * aPaintAttr,
                    const stlChar      * aFormat,
                    ... ) STL_PRINTF_FORMAT( 2, 3 );
stlInt32 ztqEchoPrintf( const stlChar * aFormat, ... ) STL_PRINTF_FORMAT( 1, 2 );
stlInt32 ztqWriteSpoolPrintf( const stlChar * aFormat, ... ) STL_PRINTF_FORMAT( 1, 2 );

/*
 * Rows are gathered in one buffer and written when it fills or when any
 * other output follows: ztqPrintf, ztqPaintf and ztqEchoPrintf write what
 * is pending first, so the buffer is empty whenever the tool prompts,
 * reads, runs a child or ends.  ztqPaintText adds to it.
 */
#define ZTQ_OUTPUT_BUFFER_SIZE     65536

void ztqPaintText( const stlPaintAttr * aPaintAttr, const stlChar * aText );
/*
 * A name from the server as a listing or a message shows it: control
 * characters (C0, DEL and, unless the client set is UHC or GB18030, the
 * C1 range of UTF-8) as \xNN, so that they cannot drive the terminal;
 * other bytes as they are.  A text that does not fit aSize bytes is cut,
 * never inside an escape; 4 bytes per byte of the name plus 1 always fit.
 */
void ztqEscapeDisplayName( const stlChar * aName, stlChar * aShown, stlSize aSize );
void ztqFlushOutput();

void ztqPrintErrorStack( stlErrorStack * aErrorStack );
void ztqPrintErrorCallstack( stlErrorStack * aErrorStack );

void ztqEnableColoredText();
void ztqDisableColoredText();

/*
 * Spool
 */
stlStatus ztqSpoolCommand( const stlChar * aPath, stlInt32 aMode, stlErrorStack * aErrorStack );
stlStatus ztqSpoolBegin( const stlChar * aPath, stlInt32 aMode, stlErrorStack * aErrorStack );
stlStatus ztqSpoolEnd( const stlChar * aPath, stlInt32 aMode, stlErrorStack * aErrorStack );
stlStatus ztqSpoolStatus( const stlChar * aPath, stlInt32 aMode, stlErrorStack * aErrorStack );
stlStatus ztqAllocSpoolBuffer( stlInt64 aSize, stlErrorStack * aErrorStack );
void      ztqFreeSpoolBuffer();

/*
 * Result columns and row formatting
 */
stlInt32  ztqGetCellSize( stlInt16 aSqlType, stlInt64 aBufferSize );
stlInt64  ztqGetColumnBufferSize( ztqTargetColumn * aColumn,
                                  stlInt64          aDisplaySize,
                                  stlInt16          aLengthUnit,
                                  const stlChar   * aTypeName );
void      ztqSetColumnAlign( ztqTargetColumn * aColumn );

/* Binds every column to aMaxRows rows of cells or fewer, as ZTQ_FETCH_BUFFER_SIZE allows; *aFetchRows is the count. */
stlStatus ztqBuildTargetColumns( SQLHSTMT           aStmt,
                                 stlInt32           aColumnCount,
                                 stlInt32           aMaxRows,
                                 stlInt32         * aFetchRows,
                                 ztqTargetColumn ** aColumns,
                                 stlRegionMem     * aRegionMem,
                                 stlErrorStack    * aErrorStack );
void      ztqSetFetchedRow( ztqTargetColumn * aColumns, stlInt32 aColumnCount, stlInt32 aRow );
stlStatus ztqAllocRowBuffer( ztqRowBuffer    ** aRowBuffer,
                             stlInt32           aColumnCount,
                             stlInt32           aRowCapacity,
                             ztqTargetColumn  * aColumns,
                             stlRegionMem     * aRegionMem,
                             stlErrorStack    * aErrorStack );
void      ztqSetInitRowStringLen( ztqRowBuffer * aRowBuffer, ztqTargetColumn * aColumns );
stlStatus ztqMakeRowString( ztqRowBuffer    * aRowBuffer,
                            stlInt32          aRowSlot,
                            ztqTargetColumn * aColumns,
                            stlBool           aPrint,
                            stlErrorStack   * aErrorStack );
/*
 * The length of aText (aLength bytes) without a partial character at its
 * end: the driver fills a buffer to its last byte, so a value cut there
 * (or at a cell) may end inside a character.  Bytes that are no character
 * of the set are kept for the measuring to report.
 */
stlInt64  ztqTrimPartialCharacter( const stlChar * aText, stlInt64 aLength, stlErrorStack * aErrorStack );
stlStatus ztqMakeColString( ztqRowBufferColumn * aBufferColumn,
                            stlInt32             aRowSlot,
                            ztqTargetColumn    * aColumn,
                            stlErrorStack      * aErrorStack );
stlStatus ztqMakeColFormatString( ztqTargetColumn * aColumn,
                                  stlChar         * aBuffer,
                                  stlInt64        * aLength,
                                  stlErrorStack   * aErrorStack );
stlStatus ztqResizeNumberString( ztqTargetColumn * aColumn,
                                 stlInt64          aWidth,
                                 stlChar         * aBuffer,
                                 stlInt64        * aLength,
                                 stlErrorStack   * aErrorStack );

/*
 * Table printing
 */
void      ztqPrintTableHeader( ztqRowBuffer * aRowBuffer, ztqTargetColumn * aColumns );
stlStatus ztqPrintRowString( ztqRowBuffer    * aRowBuffer,
                             ztqTargetColumn * aColumns,
                             stlInt32          aRowSlot,
                             stlRegionMem    * aRegionMem,
                             stlErrorStack   * aErrorStack );

void ztqPrintCommandHelp();

#endif /* _ZTQ_DISPLAY_H_ */
