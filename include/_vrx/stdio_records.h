/* The stream record FILE (140 bytes, packed) and the stream position
   fpos_t.  Included by the public header stdio.h and by the library's own
   code (stdio/stream.h), which checks every offset; it declares nothing but
   the records, under reserved names.  Programs use a stream only through the
   functions of stdio.h. */
#ifndef _VRX_STDIO_RECORDS_H
#define _VRX_STDIO_RECORDS_H

#pragma pack(push, 1)
typedef struct _FILE {
    char *_cur;                  /* next character in the buffer */
    unsigned int _removed_cr;   /* text input: carriage returns dropped from the buffer's fill */
    unsigned char _status;       /* bit 0 end of file, bit 1 error */
    unsigned char _reserved1[3]; /* cleared with the status */
    unsigned int _buffer_size;  /* 0 unbuffered and for memory streams */
    unsigned int _pushback_count;
    unsigned char *_cr_marks;    /* text input: one bit per buffer byte, a line feed that lost its carriage return */
    unsigned char _pushback[2];  /* the one pushed last is read first */
    unsigned char _reserved3;
    unsigned char _last_op;      /* 0 none, 1 read, 2 write, 3 repositioned, 4 flushed */
    signed char _orientation;    /* 0 none, -1 bytes, 1 wide */
    char *_buffer;
    unsigned int _available;    /* reading: bytes not yet read; writing: room left */
    unsigned int _held;         /* reading: available before the first pushback; writing: bytes buffered */
    unsigned char _reserved4[3];
    unsigned int _lock[5];      /* the stream's runtime lock */
    unsigned int _handle;       /* system file handle, or the memory file */
    struct _FILE *_next;         /* stream list */
    struct _FILE *_previous;
    char *_dd_name;              /* the data-definition name opened by, or null */
    char *_file_name;            /* full path name, or null */
    unsigned char _text;         /* 1 text mode, 0 binary */
    unsigned char _kind;         /* 0 file or device, 1 memory file */
    short _lookahead;            /* a character read ahead by text input, or -1 */
    unsigned int _access;       /* 1 read, 2 write, 4 append, plus 8 for update */
    unsigned char _reserved5[2];
    unsigned char _lead_bytes[16]; /* double-byte lead-byte ranges taken at open */
    unsigned char _reserved6[2];
    unsigned int _buffering;    /* 1 full, 2 line, 3 none */
    unsigned char _flags;        /* 0x01 remove at close, 0x02 caller's buffer, 0x04 write-through,
                                    0x10 variable records, 0x20 standard stream, 0x80 device */
    unsigned char _more_flags;   /* 0x02 no lrecl, 0x04 no blksize, 0x08 no recfm, 0x10 hard end,
                                    0x20 trailing Ctrl-Z not an end mark */
    unsigned char _reserved7[2];
    unsigned int _position;     /* the handle's position as the stream knows it */
    void *_memory_block;
    unsigned int _memory_offset;
    unsigned int _reserved8;    /* 0 at open */
    unsigned char _reserved9;    /* 3 at open */
    unsigned char _reserved10[3];
} _FILE;
#pragma pack(pop)

/* A stream position: the byte position in a file; for a memory stream, the
   memory file's block and the offset in it. */
typedef struct _FPOS_T {
    unsigned int _position;      /* the byte position, or the memory block */
    unsigned int _block_offset;  /* a memory stream's offset in the block */
} _FPOS_T;

#endif
