// The single-step hook's client: a test aid through which an outside controller follows, and
// holds, a thread at named steps. The environment variable STEP, "client[:host[:port]]", names
// the controller (host "localhost" or missing: the loopback address; port 0 or missing: 5305).
// Each step is sent as "@<client>:<step>" with its NUL byte; the controller's one-byte answer 0
// lets the thread go on. Any other answer, or a broken connection, silences the handle.
#ifndef ORVEX_SUPPORT_STEPHOOK_H
#define ORVEX_SUPPORT_STEPHOOK_H

extern "C" {

typedef struct orvex_step_handle orvex_step_handle;

// A connected handle, or null when STEP is unset or empty, names no client, or the controller
// cannot be reached. in_clientName (may be null or empty) takes the place of STEP's client field.
orvex_step_handle* step_create(const char* in_clientName);
void step_destroy(orvex_step_handle* in_handle);
// Sends one message and waits for the answer.
void step_send(orvex_step_handle* in_handle, const char* in_message);
// Reports one step: the handle's prefix followed by the step name.
void step_at(orvex_step_handle* in_handle, const char* in_stepName);

}

#endif
