select nonsense from typed_at_the_prompt;
