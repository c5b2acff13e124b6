using System;

namespace VexelEngine
{
    // How a tool infers the type a generic engine call returns from its arguments.
    public enum TypeInferenceRules
    {
        TypeFromFirstArgument,
        TypeFromSecondArgument,
        ArrayOfTypeFromFirstArgument,
        TypeOfFirstArgument,
    }

    // Marks a method with the rule of its return type, as the rule's name or a free text.
    [AttributeUsage(AttributeTargets.Method)]
    public class TypeInferenceRuleAttribute : Attribute
    {
        readonly string m_Rule;

        public TypeInferenceRuleAttribute(TypeInferenceRules rule) : this(rule.ToString())
        {
        }

        public TypeInferenceRuleAttribute(string rule)
        {
            m_Rule = rule;
        }

        public override string ToString()
        {
            return m_Rule;
        }
    }
}
