#pragma once

class DBManager;
class ProxyBase;

/// Has the link answer the plug-in's requests to set and to get the settings of the host image in the library, and its
/// question about the new layer. The library outlives the link.
void ServeParameterExchange(ProxyBase& link, const DBManager& library);
