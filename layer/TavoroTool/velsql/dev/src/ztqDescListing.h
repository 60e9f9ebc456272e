/*
 * ztqDescListing.h: the text tables of DESC and IDESC, printed page by page
 * like query results, and the small dictionary reads that fill them.
 */
#ifndef _ZTQ_DESC_LISTING_H_
#define _ZTQ_DESC_LISTING_H_ 1

#include <ztqDef.h>
#include <ztqDisplay.h>
#include <ztqDictionary.h>

/* Joined key column names: at most 8191 bytes. */
#define ZTQ_DESC_COLUMN_LIST_SIZE  8192

typedef struct ztqDescListingColumn
{
    const stlChar * mName;
    stlInt64        mBufferSize;
    stlInt16        mAlign;         /* ZTQ_ALIGN_LEFT or ZTQ_ALIGN_RIGHT */
} ztqDescListingColumn;

typedef struct ztqDescListing
{
    ztqTargetColumn * mColumns;             /* each value is its mValueBuf text */
    stlInt32          mColumnCount;
    ztqRowBuffer    * mRowBuffer;           /* PAGESIZE rows */
    stlInt32          mRows;                /* rows held for the page */
    stlBool           mNewlineAfterPartPage;/* a last page that is not full ends with "\n" too */
} ztqDescListing;

stlStatus ztqInitDescListing( ztqDescListing             * aListing,
                              const ztqDescListingColumn * aDefs,
                              stlInt32                     aCount,
                              stlBool                      aNewlineAfterPartPage,
                              stlRegionMem               * aAllocator,
                              stlErrorStack              * aErrorStack );
/* Formats the row held in the value buffers; a full page is printed, followed by "\n". */
stlStatus ztqAddDescRow( ztqDescListing * aListing, stlRegionMem * aAllocator, stlErrorStack * aErrorStack );
stlStatus ztqEndDescListing( ztqDescListing * aListing, stlRegionMem * aAllocator, stlErrorStack * aErrorStack );

stlStatus ztqGetColumnName( stlInt64        aColumnId,
                            stlChar       * aName,
                            stlBool       * aFound,
                            stlRegionMem  * aAllocator,
                            stlErrorStack * aErrorStack );
stlStatus ztqGetSchemaId( const stlChar * aSchemaName,
                          stlInt64      * aId,
                          stlBool       * aFound,
                          stlRegionMem  * aAllocator,
                          stlErrorStack * aErrorStack );
stlStatus ztqGetIndexId( const stlChar * aIndexName,
                         stlInt64        aSchemaId,
                         stlInt64      * aId,
                         stlBool       * aFound,
                         stlRegionMem  * aAllocator,
                         stlErrorStack * aErrorStack );

#endif /* _ZTQ_DESC_LISTING_H_ */
