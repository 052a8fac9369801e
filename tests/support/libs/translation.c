/* A translation library for the loader tests. Built twice: complete, and without
   SQLDataSourceToDriver (FAKE_HALF_TRANSLATION). */
#define FAKE_EXPORT __attribute__((visibility("default")))

typedef int BOOL_T;

FAKE_EXPORT BOOL_T SQLDriverToDataSource(unsigned int in_option, short in_sqlType, void* in_valueIn, int in_lengthIn,
    void* out_valueOut, int in_valueOutMax, int* out_lengthOut, unsigned char* out_message, short in_messageMax,
    short* out_messageLength)
{
    (void) in_option; (void) in_sqlType; (void) in_valueIn; (void) out_valueOut; (void) in_valueOutMax;
    (void) out_message; (void) in_messageMax; (void) out_messageLength;
    if (out_lengthOut)
    {
        *out_lengthOut = in_lengthIn;
    }
    return 1;
}

#ifndef FAKE_HALF_TRANSLATION
FAKE_EXPORT BOOL_T SQLDataSourceToDriver(unsigned int in_option, short in_sqlType, void* in_valueIn, int in_lengthIn,
    void* out_valueOut, int in_valueOutMax, int* out_lengthOut, unsigned char* out_message, short in_messageMax,
    short* out_messageLength)
{
    return SQLDriverToDataSource(in_option, in_sqlType, in_valueIn, in_lengthIn, out_valueOut, in_valueOutMax,
        out_lengthOut, out_message, in_messageMax, out_messageLength);
}
#endif
