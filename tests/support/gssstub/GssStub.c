/* A stand-in GSS-API library of the binding tests: fixed statuses and status texts, or steps that
   succeed with tokens and names of lengths a test sets. Built once with all twelve entry points and
   once (GSS_STUB_PARTIAL) without gss_inquire_context. */
#include <stddef.h>
#include <stdint.h>
#include <string.h>

typedef uint32_t u32;
typedef struct
{
    size_t length;
    void* value;
} buffer_t;

/* The status each entry point returns: distinct, so a test sees which library answered. */
#define STUB_STATUS(n) ((u32)(0x000D0000u + (n)))

static char s_text[64];

/* The lengths of the output tokens and of the display names the stub hands back, set by a test
   through gss_stub_set_lengths; the bytes are always the few of s_bytes. While the token length is
   0, credentials cannot be acquired and both token steps fail. */
static size_t s_tokenLength;
static size_t s_nameLength;
static char s_bytes[16] = "token";

void gss_stub_set_lengths(size_t token, size_t name)
{
    s_tokenLength = token;
    s_nameLength = name;
}

u32 gss_acquire_cred(u32* m, void* a, u32 b, void* c, int d, void** e, void** f, u32* g)
{
    (void)a; (void)b; (void)c; (void)d; (void)f; (void)g;
    if (s_tokenLength)
    {
        *m = 0;
        *e = s_bytes;
        return 0;
    }
    *m = 7;
    return STUB_STATUS(1);
}
u32 gss_release_cred(u32* m, void** a) { (void)a; *m = 0; return 0; }
u32 gss_release_buffer(u32* m, buffer_t* b) { *m = 0; b->length = 0; b->value = NULL; return 0; }
/* Status 0x10000: one part "A"; 0x1000000: parts "C1", "C2"; 0x0001: "S"; minor 9: fails;
   any other minor: "M<minor>". */
u32 gss_display_status(u32* m, u32 status, int type, void* mech, u32* context, buffer_t* out)
{
    (void)mech;
    *m = 0;
    if (type == 2 && status == 9)
    {
        return 0x000B0000u;
    }
    if (type == 1 && status == 0x1000000u)
    {
        strcpy(s_text, *context == 0 ? "C1" : "C2");
        *context = (*context == 0) ? 1 : 0;
    }
    else if (type == 1 && status == 0x10000u)
    {
        strcpy(s_text, "A");
    }
    else if (type == 1 && status == 1u)
    {
        strcpy(s_text, "S");
    }
    else
    {
        s_text[0] = 'M';
        s_text[1] = (char)('0' + status % 10);
        s_text[2] = 0;
    }
    out->length = strlen(s_text);
    out->value = s_text;
    return 0;
}
u32 gss_init_sec_context(u32* m, void* a, void** b, void* c, void* d, u32 e, u32 f, void* g, void* h, void** i,
    buffer_t* j, u32* k, u32* l)
{
    (void)a; (void)b; (void)c; (void)d; (void)e; (void)f; (void)g; (void)h; (void)i; (void)k; (void)l;
    *m = 0;
    if (s_tokenLength)
    {
        *b = s_bytes;
        j->length = s_tokenLength;
        j->value = s_bytes;
        return 0;
    }
    return STUB_STATUS(2);
}
u32 gss_accept_sec_context(u32* m, void** a, void* b, void* c, void* d, void** e, void** f, buffer_t* g, u32* h,
    u32* i, void** j)
{
    (void)a; (void)b; (void)c; (void)d; (void)e; (void)f; (void)h; (void)i; (void)j;
    *m = 0;
    /* Every exchange completes in one step: a context given again is refused. */
    if (*a)
    {
        return STUB_STATUS(4);
    }
    if (s_tokenLength)
    {
        *a = s_bytes;
        g->length = s_tokenLength;
        g->value = s_bytes;
        return 0;
    }
    return STUB_STATUS(3);
}
u32 gss_delete_sec_context(u32* m, void** a, buffer_t* b)
{
    (void)b;
    *m = 0;
    *a = NULL;
    return 0;
}
u32 gss_import_name(u32* m, buffer_t* a, void* b, void** c) { (void)a; (void)b; (void)c; *m = 0; return 0; }
u32 gss_display_name(u32* m, void* a, buffer_t* b, void** c)
{
    (void)a; (void)c;
    *m = 0;
    b->length = s_nameLength;
    b->value = s_nameLength ? s_bytes : NULL;
    return 0;
}
u32 gss_release_name(u32* m, void** a) { (void)a; *m = 0; return 0; }
u32 gss_inquire_cred(u32* m, void* a, void** b, u32* c, int* d, void** e)
{
    (void)a; (void)b; (void)c; (void)d; (void)e;
    *m = 0;
    return 0;
}
#ifndef GSS_STUB_PARTIAL
u32 gss_inquire_context(u32* m, void* a, void** b, void** c, u32* d, void** e, u32* f, int* g, int* h)
{
    (void)a; (void)b; (void)c; (void)d; (void)e; (void)f; (void)g; (void)h;
    *m = 0;
    return 0;
}
#endif
