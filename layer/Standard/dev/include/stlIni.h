/*
 * stlIni.h: ini files (the tool's settings file, the ODBC data-source files)
 * read into sections and properties kept in file order.  Lookups ignore
 * case and take the last match, so a later section or key overrides an
 * earlier one of the same name.
 */
#ifndef _STL_INI_H_
#define _STL_INI_H_ 1

#include <stlDef.h>
#include <stlError.h>
#include <stlAllocator.h>

/* A line with its newline; a longer line fails its section when that is read (a comment is skipped). */
#define STL_INI_MAX_LINE_LENGTH      1152
/* Section names are cut to this length. */
#define STL_INI_MAX_OBJECT_NAME      127
#define STL_INI_OBJECT_NAME_SIZE     136
/* Longer keys or values fail their section when that is read. */
#define STL_INI_MAX_PROPERTY_NAME    128
#define STL_INI_MAX_PROPERTY_VALUE   1030
/* What callers' buffers hold for a property name and a value. */
#define STL_INI_PROPERTY_NAME_SIZE   ( STL_INI_MAX_PROPERTY_NAME + 1 )
#define STL_INI_PROPERTY_VALUE_SIZE  ( STL_INI_MAX_PROPERTY_VALUE + 1 )

/* Chunks of the region allocator that holds a parsed file. */
#define STL_INI_REGION_CHUNK_SIZE    4096

typedef struct stlIniProperty
{
    struct stlIniProperty * mNext;
    struct stlIniProperty * mPrev;
    stlChar                 mName[STL_INI_PROPERTY_NAME_SIZE];
    stlChar                 mValue[STL_INI_PROPERTY_VALUE_SIZE];
} stlIniProperty;

typedef struct stlIniObject
{
    stlIniProperty      * mFirstProperty;
    stlIniProperty      * mLastProperty;
    struct stlIniObject * mNext;
    struct stlIniObject * mPrev;
    stlIniProperty      * mCurProperty;   /* cursor of the property iteration */
    /* the file and first line that this section could not hold (0: none); reading the section fails on it */
    const stlChar       * mFilePath;
    stlInt32              mBadLineNo;
    stlChar               mName[STL_INI_OBJECT_NAME_SIZE];
} stlIniObject;

typedef struct stlIni
{
    stlIniObject * mFirstObject;
    stlIniObject * mLastObject;
    stlRegionMem   mRegionMem;   /* every object and property lives here */
} stlIni;

stlStatus stlOpenIni( stlIni * aIni, const stlChar * aFilePath, stlErrorStack * aErrorStack );
stlStatus stlCloseIni( stlIni * aIni, stlErrorStack * aErrorStack );

/* Not found is no error: the flag is false and the object NULL. */
stlStatus stlFindIniObject( stlIni          * aIni,
                            const stlChar   * aObjectName,
                            stlBool         * aIsFound,
                            stlIniObject   ** aObject,
                            stlErrorStack   * aErrorStack );
/* aValue holds STL_INI_PROPERTY_VALUE_SIZE bytes; untouched when not found. */
stlStatus stlFindIniProperty( stlIniObject  * aObject,
                              const stlChar * aPropertyName,
                              stlChar       * aValue,
                              stlBool       * aIsFound,
                              stlErrorStack * aErrorStack );

stlStatus stlGetFirstIniObject( stlIni         * aIni,
                                stlIniObject  ** aObject,
                                stlBool        * aIsFound,
                                stlErrorStack  * aErrorStack );
stlStatus stlGetNextIniObject( stlIni         * aIni,
                               stlIniObject   * aCurObject,
                               stlIniObject  ** aNextObject,
                               stlBool        * aIsFound,
                               stlErrorStack  * aErrorStack );
/* One iteration per object at a time: the cursor lives in the object. */
stlStatus stlGetFirstIniProperty( stlIniObject  * aObject,
                                  stlChar       * aName,
                                  stlChar       * aValue,
                                  stlBool       * aIsFound,
                                  stlErrorStack * aErrorStack );
stlStatus stlGetNextIniProperty( stlIniObject  * aObject,
                                 stlChar       * aName,
                                 stlChar       * aValue,
                                 stlBool       * aIsFound,
                                 stlErrorStack * aErrorStack );

/*
 * The ODBC data-source files: the user's ($ODBCINI, else .odbc.ini in the
 * home directory) and the system's ($ODBCSYSINI/odbc.ini, else
 * /etc/odbc.ini).  Each is opened only when it exists; the flags say which
 * were, and closing goes by them.
 */
#define STL_ODBC_USER_INI_NAME    ".odbc.ini"
#define STL_ODBC_SYSTEM_INI_NAME  "odbc.ini"
#define STL_ODBC_SYSTEM_INI_DIR   "/etc"

stlStatus stlOpenOdbcIni( stlIni        * aUserIni,
                          stlBool       * aUserIniOpened,
                          stlIni        * aSystemIni,
                          stlBool       * aSystemIniOpened,
                          stlErrorStack * aErrorStack );
stlStatus stlCloseOdbcIni( stlIni        * aUserIni,
                           stlBool         aUserIniOpened,
                           stlIni        * aSystemIni,
                           stlBool         aSystemIniOpened,
                           stlErrorStack * aErrorStack );

/*
 * Connection strings: "KEY=VALUE" items parted by ";".  A value in braces
 * ends at its closing brace and may hold ";"; "}}" inside it stands for
 * one "}".  The next item is split in place: *aKey and *aValue point into
 * the text, both NUL-terminated, the braces gone; empty items are skipped,
 * and *aKey is NULL when no item is left.  A malformed item answers what is
 * wrong with it (*aKey then holds its key, or NULL when it has none).
 */
#define STL_CONN_STRING_OK           0
#define STL_CONN_STRING_NO_EQUAL     1   /* an item without "=" */
#define STL_CONN_STRING_OPEN_BRACE   2   /* a braced value without its closing brace */
#define STL_CONN_STRING_AFTER_BRACE  3   /* more than ";" after a closing brace */

stlInt32 stlNextConnStringItem( stlChar ** aCursor, stlChar ** aKey, stlChar ** aValue );

#endif /* _STL_INI_H_ */
