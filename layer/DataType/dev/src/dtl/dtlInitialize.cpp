/*
 * dtlInitialize.cpp: once-per-process set-up of the data-type layer and
 * the built-in vector for callers without session settings.
 */
#include <dtd.h>

/* One buffer per default datetime format; a compiled format serves rendering and parsing. */
alignas( 8 ) static stlChar dtlNLSDateFormatInfoBufForODBC[DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE];
// Declared as characters but used as dtlDateTimeFormatInfo through the casts in
// dtlBuildDefaultDateTimeFormats, so each buffer needs the explicit alignment that a plain
// character array does not guarantee.
alignas( 8 ) static stlChar dtlNLSTimeFormatInfoBufForODBC[DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE];
alignas( 8 ) static stlChar dtlNLSTimeWithTimeZoneFormatInfoBufForODBC[DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE];
alignas( 8 ) static stlChar dtlNLSTimestampFormatInfoBufForODBC[DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE];
alignas( 8 ) static stlChar dtlNLSTimestampWithTimeZonwFormatInfoBufForODBC[DTL_DATETIME_FORMAT_INFO_BUFFER_SIZE];

// NULL until dtlBuildDefaultDateTimeFormats points them at the static buffers above. The
// format-info getters return them as they stand, so a getter called before set-up hands back NULL.
dtlDateTimeFormatInfo * gDtlNLSDateFormatInfoForODBC = NULL;
dtlDateTimeFormatInfo * gDtlNLSTimeFormatInfoForODBC = NULL;
dtlDateTimeFormatInfo * gDtlNLSTimeWithTimeZoneFormatInfoForODBC = NULL;
dtlDateTimeFormatInfo * gDtlNLSTimestampFormatInfoForODBC = NULL;
dtlDateTimeFormatInfo * gDtlNLSTimestampWithTimeZoneFormatInfoForODBC = NULL;

// Zeroed at program start, so its slots are null until dtlSetNoNLSVector has run.
dtlFuncVector gDtlNoNLSVector;

// Writable arrays, because the string getters return plain stlChar pointers. The text is shared by
// the whole process: a caller that changed it would change the default for everyone, while the
// compiled format stayed as it was.
static stlChar gDtlDateFormat[]                  = DTL_DATE_FORMAT;
static stlChar gDtlTimeFormat[]                  = DTL_TIME_FORMAT;
static stlChar gDtlTimeWithTimeZoneFormat[]      = DTL_TIME_WITH_TIME_ZONE_FORMAT;
static stlChar gDtlTimestampFormat[]             = DTL_TIMESTAMP_FORMAT;
static stlChar gDtlTimestampWithTimeZoneFormat[] = DTL_TIMESTAMP_WITH_TIME_ZONE_FORMAT;

/*
 * The five default formats, in the order DATE, TIME, TIME WITH TIME ZONE,
 * TIMESTAMP, TIMESTAMP WITH TIME ZONE, each compiled for rendering and
 * then again for parsing into the same buffer.
 */
static stlStatus dtlBuildDefaultDateTimeFormats( stlErrorStack * aErrorStack )
{
    // The build call below receives only the error stack, so the five global pointers have to be
    // in place before it runs.
    gDtlNLSDateFormatInfoForODBC = (dtlDateTimeFormatInfo *)dtlNLSDateFormatInfoBufForODBC;
    gDtlNLSTimeFormatInfoForODBC = (dtlDateTimeFormatInfo *)dtlNLSTimeFormatInfoBufForODBC;
    gDtlNLSTimeWithTimeZoneFormatInfoForODBC = (dtlDateTimeFormatInfo *)dtlNLSTimeWithTimeZoneFormatInfoBufForODBC;
    gDtlNLSTimestampFormatInfoForODBC = (dtlDateTimeFormatInfo *)dtlNLSTimestampFormatInfoBufForODBC;
    gDtlNLSTimestampWithTimeZoneFormatInfoForODBC =
        (dtlDateTimeFormatInfo *)dtlNLSTimestampWithTimeZonwFormatInfoBufForODBC;

    // If this fails the pointers stay set, so a non-NULL pointer alone does not prove that its
    // format was compiled.
    return dtlBuildNLSDateTimeFormatInfoForODBC( aErrorStack );
}

/*
 * Once per process: the standard layer first, then the defaults on an
 * error stack of this function's own.  A failure leaves the flag unset so
 * that a later call tries again; the caller learns only the status.
 */
stlStatus dtlInitialize()
{
    stlErrorStack sErrorStack;

    if( stlGetProcessInitialized( STL_LAYER_DATATYPE ) == STL_TRUE )
    {
        return STL_SUCCESS;
    }

    // Needed before the first push, and placed after the early return so that repeated calls skip
    // it.
    STL_INIT_ERROR_STACK( &sErrorStack );

    // A false condition jumps to STL_FINISH. When the standard layer fails, the defaults are not
    // attempted.
    STL_TRY( stlInitialize() == STL_SUCCESS );
    STL_TRY( dtlInitializeForInternal( &sErrorStack ) == STL_SUCCESS );

    // Set last, so the flag means that both the standard layer and the defaults succeeded.
    stlSetProcessInitialized( STL_LAYER_DATATYPE );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Neither reads nor sets the process flag, so each call builds the defaults again. Unlike
// dtlInitialize, it leaves any error on the caller's stack.
stlStatus dtlInitializeForInternal( stlErrorStack * aErrorStack )
{
    // The formats come first: if they cannot be compiled, the vector is not filled and its getters
    // are not offered through it.
    STL_TRY( dtlBuildDefaultDateTimeFormats( aErrorStack ) == STL_SUCCESS );
    dtlSetNoNLSVector();
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

// Releases nothing, since the formats live in static buffers. The process flag stays set too, so a
// later dtlInitialize returns at once.
stlStatus dtlTerminate()
{
    return STL_SUCCESS;
}

/*
 * The built-in vector's slots ignore their arguments.
 */
dtlCharacterSetID dtlGetCharSetIDFuncNoNLS( void * aArgs )
{
    (void)aArgs;
    return DTL_UTF8;
}

stlInt32 dtlGetGMTOffsetFuncNoNLS( void * aArgs )
{
    (void)aArgs;
    // A fixed offset, as there is no session here to supply a time zone.
    return DTL_NO_NLS_GMT_OFFSET;
}

/* Grows nothing: a long-varying value set through this vector keeps its buffer. */
stlStatus dtlReallocLongVaryingMemFuncNoNLS( void          * aArgs,
                                             stlInt32        aAllocSize,
                                             void         ** aAddr,
                                             stlErrorStack * aErrorStack )
{
    (void)aArgs; (void)aAllocSize; (void)aAddr; (void)aErrorStack;
    return STL_SUCCESS;
}

// The value keeps its pointer, size and contents. Success therefore does not promise aAllocSize
// bytes, and the caller has to provide enough room beforehand.
stlStatus dtlReallocAndMoveLongVaryingMemFuncNoNLS( void          * aArgs,
                                                    dtlDataValue  * aDataValue,
                                                    stlInt32        aAllocSize,
                                                    stlErrorStack * aErrorStack )
{
    (void)aArgs; (void)aDataValue; (void)aAllocSize; (void)aErrorStack;
    return STL_SUCCESS;
}

stlChar * dtlGetDateFormatStringFuncNoNLS( void * aArgs )
{
    (void)aArgs;
    return gDtlDateFormat;
}

// Reads the global at call time rather than when the vector is filled, so it follows whatever the
// last build set.
dtlDateTimeFormatInfo * dtlGetDateFormatInfoFuncNoNLS( void * aArgs )
{
    (void)aArgs;
    return gDtlNLSDateFormatInfoForODBC;
}

stlChar * dtlGetTimeFormatStringFuncNoNLS( void * aArgs )
{
    (void)aArgs;
    return gDtlTimeFormat;
}

dtlDateTimeFormatInfo * dtlGetTimeFormatInfoFuncNoNLS( void * aArgs )
{
    (void)aArgs;
    return gDtlNLSTimeFormatInfoForODBC;
}

stlChar * dtlGetTimeWithTimeZoneFormatStringFuncNoNLS( void * aArgs )
{
    (void)aArgs;
    return gDtlTimeWithTimeZoneFormat;
}

dtlDateTimeFormatInfo * dtlGetTimeWithTimeZoneFormatInfoFuncNoNLS( void * aArgs )
{
    (void)aArgs;
    return gDtlNLSTimeWithTimeZoneFormatInfoForODBC;
}

stlChar * dtlGetTimestampFormatStringFuncNoNLS( void * aArgs )
{
    (void)aArgs;
    return gDtlTimestampFormat;
}

dtlDateTimeFormatInfo * dtlGetTimestampFormatInfoFuncNoNLS( void * aArgs )
{
    (void)aArgs;
    return gDtlNLSTimestampFormatInfoForODBC;
}

stlChar * dtlGetTimestampWithTimeZoneFormatStringFuncNoNLS( void * aArgs )
{
    (void)aArgs;
    return gDtlTimestampWithTimeZoneFormat;
}

dtlDateTimeFormatInfo * dtlGetTimestampWithTimeZoneFormatInfoFuncNoNLS( void * aArgs )
{
    (void)aArgs;
    return gDtlNLSTimestampWithTimeZoneFormatInfoForODBC;
}

void dtlSetNoNLSVector()
{
    // Clears first, so that a slot without an assignment below is null and not a stale pointer.
    stlMemset( &gDtlNoNLSVector, 0, sizeof( gDtlNoNLSVector ) );

    gDtlNoNLSVector.mGetCharSetIDFunc                         = dtlGetCharSetIDFuncNoNLS;
    gDtlNoNLSVector.mGetGMTOffsetFunc                         = dtlGetGMTOffsetFuncNoNLS;
    gDtlNoNLSVector.mReallocLongVaryingMemFunc                = dtlReallocLongVaryingMemFuncNoNLS;
    gDtlNoNLSVector.mReallocAndMoveLongVaryingMemFunc         = dtlReallocAndMoveLongVaryingMemFuncNoNLS;
    // From here on the slots come in pairs, the text of a format and its compiled form. Both
    // halves must describe the same format, or callers using one would disagree with callers using
    // the other.
    gDtlNoNLSVector.mGetDateFormatStringFunc                  = dtlGetDateFormatStringFuncNoNLS;
    gDtlNoNLSVector.mGetDateFormatInfoFunc                    = dtlGetDateFormatInfoFuncNoNLS;
    gDtlNoNLSVector.mGetTimeFormatStringFunc                  = dtlGetTimeFormatStringFuncNoNLS;
    gDtlNoNLSVector.mGetTimeFormatInfoFunc                    = dtlGetTimeFormatInfoFuncNoNLS;
    gDtlNoNLSVector.mGetTimeWithTimeZoneFormatStringFunc      = dtlGetTimeWithTimeZoneFormatStringFuncNoNLS;
    gDtlNoNLSVector.mGetTimeWithTimeZoneFormatInfoFunc        = dtlGetTimeWithTimeZoneFormatInfoFuncNoNLS;
    gDtlNoNLSVector.mGetTimestampFormatStringFunc             = dtlGetTimestampFormatStringFuncNoNLS;
    gDtlNoNLSVector.mGetTimestampFormatInfoFunc               = dtlGetTimestampFormatInfoFuncNoNLS;
    gDtlNoNLSVector.mGetTimestampWithTimeZoneFormatStringFunc = dtlGetTimestampWithTimeZoneFormatStringFuncNoNLS;
    gDtlNoNLSVector.mGetTimestampWithTimeZoneFormatInfoFunc   = dtlGetTimestampWithTimeZoneFormatInfoFuncNoNLS;
}
