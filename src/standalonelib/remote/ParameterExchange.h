#pragma once

class ProxyBase;

/// Has the link answer the plug-in's requests to set and to get the host image's settings, and its question about the
/// new layer.
void ServeParameterExchange(ProxyBase& link);
