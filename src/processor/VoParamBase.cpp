#include "VoParamBase.h"

void VoParamBase::setParameterNormalised (int index, float normalised)
{
    const auto& id = parameterIds[index];
    auto* parameter = parameterState->getParameter (id);

    // Snap first: the tree must hold the value the parameter itself will hold, or the
    // framework later writes the snapped value as a separate, empty undo step.
    const auto real = parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised));
    parameterState->getParameterAsValue (id) = real;
}

float VoParamBase::getParameterNormalised (int index) const
{
    return parameterState->getParameter (parameterIds[index])->getValue();
}

float VoParamBase::getDefaultNormalised (int index) const
{
    return parameterState->getParameter (parameterIds[index])->getDefaultValue();
}
