#include "Support/StepHook.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "orvextools/sock.h"
#include "orvextools/strutil.h"
#include "orvextools/trace.h"

namespace {

// The hook's fixed buffers: a message with its NUL, and STEP, hold at most this many bytes.
const std::size_t STEP_BUFFER_SIZE = 1000;
const std::size_t STEP_MESSAGE_MAX = STEP_BUFFER_SIZE - 1;
const std::size_t STEP_VALUE_MAX = STEP_BUFFER_SIZE - 2;
const int STEP_DEFAULT_PORT = 5305;

} // namespace

struct orvex_step_handle
{
    int m_socket;
    char m_prefix[STEP_BUFFER_SIZE];
};

extern "C" orvex_step_handle* step_create(const char* in_clientName)
{
    char* value = Orvex::orvex_getenv("STEP");
    if (!value)
    {
        return nullptr;
    }
    const std::string setting(value);
    std::free(value);
    if (setting.empty())
    {
        return nullptr;
    }
    if (setting.size() > STEP_VALUE_MAX)
    {
        ORVEX_TRACE(1, "STEP is longer than %zu characters; the step hook stays off", STEP_VALUE_MAX);
        return nullptr;
    }

    const std::string::size_type firstColon = setting.find(':');
    const std::string clientField = setting.substr(0, firstColon);
    std::string hostField;
    std::string portField;
    if (std::string::npos != firstColon)
    {
        const std::string::size_type secondColon = setting.find(':', firstColon + 1);
        hostField = setting.substr(firstColon + 1, secondColon - firstColon - 1);
        if (std::string::npos != secondColon)
        {
            portField = setting.substr(secondColon + 1);
        }
    }

    const std::string client = (in_clientName && *in_clientName) ? std::string(in_clientName) : clientField;
    if (client.empty())
    {
        return nullptr;
    }
    const std::string host = (hostField.empty() || "localhost" == hostField) ? std::string("127.0.0.1") : hostField;
    int port = STEP_DEFAULT_PORT;
    if (!portField.empty())
    {
        errno = 0;
        char* end = nullptr;
        const unsigned long number = std::strtoul(portField.c_str(), &end, 10);
        if (0 != errno || *end || number > 65535)
        {
            ORVEX_TRACE(1, "STEP names no valid port: %s", portField.c_str());
            return nullptr;
        }
        if (0 != number)
        {
            port = static_cast<int>(number);
        }
    }

    Orvex::sock_init();
    const int socket = Orvex::sock_connect(host.c_str(), port, 0);
    if (socket < 0)
    {
        Orvex::sock_exit();
        return nullptr;
    }
    orvex_step_handle* handle = new (std::nothrow) orvex_step_handle;
    if (!handle)
    {
        Orvex::sock_close(socket);
        Orvex::sock_exit();
        return nullptr;
    }
    handle->m_socket = socket;
    std::snprintf(handle->m_prefix, sizeof(handle->m_prefix), "@%s:", client.c_str());
    return handle;
}

extern "C" void step_destroy(orvex_step_handle* in_handle)
{
    if (!in_handle)
    {
        return;
    }
    Orvex::sock_close(in_handle->m_socket);
    delete in_handle;
    Orvex::sock_exit();
}

extern "C" void step_send(orvex_step_handle* in_handle, const char* in_message)
{
    if (!in_handle || -1 == in_handle->m_socket || !in_message)
    {
        return;
    }
    const std::size_t length = std::strlen(in_message) + 1;
    if (length > STEP_MESSAGE_MAX)
    {
        ORVEX_TRACE(1, "Step message too long, not sent: %s", in_message);
        return;
    }
    char answer = 1;
    if (static_cast<int>(length) != Orvex::sock_send(in_handle->m_socket, in_message, static_cast<unsigned>(length)) ||
        1 != Orvex::sock_recv(in_handle->m_socket, &answer, 1) || 0 != answer)
    {
        Orvex::sock_close(in_handle->m_socket);
        in_handle->m_socket = -1;
    }
}

extern "C" void step_at(orvex_step_handle* in_handle, const char* in_stepName)
{
    if (!in_handle || -1 == in_handle->m_socket || !in_stepName)
    {
        return;
    }
    char message[STEP_BUFFER_SIZE];
    const int length = std::snprintf(message, sizeof(message), "%s%s", in_handle->m_prefix, in_stepName);
    if (length < 0 || static_cast<std::size_t>(length) > STEP_MESSAGE_MAX - 1)
    {
        ORVEX_TRACE(1, "Step message too long, not sent: %s%s", in_handle->m_prefix, in_stepName);
        return;
    }
    step_send(in_handle, message);
}
